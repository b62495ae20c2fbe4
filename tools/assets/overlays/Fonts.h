#pragma once
// Lettering for generated pictures: a script face and a tall display face from
// the system's free fonts, with the default sans serif as a stand-in.
#include <QFont>

namespace fonts {

QFont script(double pixelSize);
QFont display(double pixelSize);
QFont bold(double pixelSize);

} // namespace fonts
