#pragma once

#include <QStringList>

namespace Zuverida {

/// The installed font families in alphabetical order, listed once on first use.
class Fonts {
public:
    static const Fonts& GetInstance();

    const QStringList& GetNames() const { return names; }
    /// -1 when no family has exactly this name.
    int Find(const QString& name) const { return static_cast<int>(names.indexOf(name)); }
    /// Empty outside the list.
    QString GetName(int index) const { return names.value(index); }

    /// Orders `families` by their upper-cased names, taking the smallest of the rest for each place in turn and
    /// swapping it there. Names equal but for case keep no fixed order: B, b, A becomes A, b, B.
    static void Sort(QStringList& families);

private:
    Fonts();

    QStringList names;
};

}  // namespace Zuverida
