#pragma once
// The generated resource bundle that the tests read, given by WISHREEL_RESOURCES.
#include <QImage>
#include <QString>
#include <QtGlobal>

inline QString resourcePath(const QString& file) {
    return qEnvironmentVariable("WISHREEL_RESOURCES") + '/' + file;
}

inline QImage resourceImage(const QString& file) {
    return QImage(resourcePath(file));
}
