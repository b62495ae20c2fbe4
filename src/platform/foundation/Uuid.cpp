/*
 * Makes random UUID text through QUuid, in upper case.
 */
#include "Uuid.h"

#include <QUuid>

namespace Uuid {
QString string() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace Uuid
