#pragma once

#include <QImage>

// The transition kernels as they were before they were vectorised, kept frozen for the tests: the
// kernels in src must stay within one level per channel of these.
namespace reference_transitions {

// The frame of effect `code` at 0 < progress < 1 between two RGBA8888 pictures of one size.
QImage render(int code, const QImage& from, const QImage& to, double progress);

} // namespace reference_transitions
