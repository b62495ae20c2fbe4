#pragma once
// Integer view tags and view stacking, as screens use them to find and order subviews.
#include <QWidget>

namespace ViewTags {
void setTag(QWidget* view, int tag);
int tag(const QWidget* view); // 0 when never set
// The first descendant of root (root included) whose tag is `tag`, breadth first.
QWidget* viewWithTag(QWidget* root, int tag);
void bringSubviewToFront(QWidget* view);
void sendSubviewToBack(QWidget* view);
} // namespace ViewTags
