/*
 * Checks the number typed for a look or a glitter and turns it into a resource name, and for a
 * look also into the loaded filter; a value that is no number or out of range comes back as a
 * reason to print.
 */
#include "FilterLook.h"

#include "platform/foundation/Bundle.h"

namespace cli {

Result<QString> lookName(const QString& value) {
    bool isNumber = false;
    const int look = value.toInt(&isNumber);
    if (!isNumber || look < 1 || look > lookCount)
        return failure(QString("a look is a number 1-%1, not \"%2\"").arg(lookCount).arg(value));
    // Look 1 gives "BD2" and look 31 gives "BD32".
    return "BD" + QString::number(look + 1);
}

Result<LookupFilter> lookNumbered(const QString& value) {
    const Result<QString> name = lookName(value);
    if (!name) return failure(name.error());
    const Url image = Bundle::urlForResource(*name, "png");
    // An empty URL means the bundle has no such image.
    if (image.isEmpty()) return failure("the lookup image " + *name + " is missing from the resources");
    return LookupFilter::fromFile(image.path());
}

Result<QString> glitterName(const QString& value) {
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < 1 || number > glitterCount)
        return failure(QString("a glitter is a number 1-%1, not \"%2\"").arg(glitterCount).arg(value));
    return "glitter" + QString::number(number);
}

} // namespace cli
