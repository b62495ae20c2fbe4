/*
 * Parses an SVG with librsvg and lets cairo paint it straight into the pixels of a QImage, with no
 * copy in between. Smart pointers release the C objects on every return path. A failed parse and a
 * failed rendering both give a null image.
 */
#include "SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <memory>

namespace SvgRaster {

QImage render(const QByteArray& svg, QSize size) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()), gsize(svg.size()),
                                  &error),
        g_object_unref);
    if (!handle) {
        if (error) g_error_free(error);
        return {};
    }
    // This format has the same pixel layout as CAIRO_FORMAT_ARGB32, which is what lets the two
    // share one buffer.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, size.width(), size.height(),
                                            int(image.bytesPerLine())),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    RsvgRectangle viewport{0, 0, double(size.width()), double(size.height())};
    bool ok = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error);
    // Cairo may hold back drawing, so it is flushed before the pixels are used.
    cairo_surface_flush(surface.get());
    if (!ok) {
        if (error) g_error_free(error);
        return {};
    }
    return image;
}

} // namespace SvgRaster
