// frame IN --at S -o OUT.png: the picture a movie shows at a time, as a PNG.
#include "Commands.h"
#include "platform/media/AssetImageGenerator.h"

int cli::frame(const QStringList& arguments) {
    QString input, output;
    double at = 0;
    bool upright = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (a == "--at" && hasValue)
            at = arguments[++i].toDouble(&ok);
        else if (a == "-o" && hasValue)
            output = arguments[++i];
        else if (a == "--upright")
            upright = true;
        else if (input.isEmpty() && !a.startsWith("-"))
            input = a;
        else
            ok = false;
        if (!ok) return fail("cannot read the argument " + a);
    }
    if (input.isEmpty() || output.isEmpty()) return fail("frame needs IN, --at S and -o OUT.png");
    const auto asset = UrlAsset::assetWithURL(Url::fileURLWithPath(input));
    if (asset->tracks().empty()) return fail(asset->error());
    AssetImageGenerator generator(asset);
    generator.appliesPreferredTrackTransform = upright;
    generator.requestedTimeToleranceBefore = generator.requestedTimeToleranceAfter = MediaTime::zero();
    const Result<QImage> image = generator.copyImageAtTime(MediaTime::fromSeconds(at, 600));
    if (!image) return fail(image.error());
    if (!image->save(output)) return fail("cannot write " + output, kExitFailed);
    return kExitOk;
}
