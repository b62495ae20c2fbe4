#include "FilterLook.h"

#include "platform/foundation/Bundle.h"

namespace cli {

Result<LookupFilter> lookNumbered(const QString& value) {
    bool isNumber = false;
    const int look = value.toInt(&isNumber);
    if (!isNumber || look < 1 || look > lookCount)
        return failure(QString("a look is a number 1-%1, not \"%2\"").arg(lookCount).arg(value));
    const QString name = "BD" + QString::number(look + 1);
    const Url image = Bundle::urlForResource(name, "png");
    if (image.isEmpty()) return failure("the lookup image " + name + " is missing from the resources");
    return LookupFilter::fromFile(image.path());
}

} // namespace cli
