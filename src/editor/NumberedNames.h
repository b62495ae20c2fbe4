#pragma once
#include <QStringList>

// prefix + "1" … prefix + count, as the numbered resources of the catalogues are named.
inline QStringList numberedNames(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}
