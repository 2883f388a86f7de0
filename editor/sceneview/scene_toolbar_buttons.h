#pragma once

// What the files of the scene's tool bar share: the size of its bars and buttons, and their tips and icons.

#include "editor/base/icons.h"
#include "editor/base/language.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QString>

namespace Zuverida::SceneToolbarButtons {

/// Of the bars and of the buttons, which are square.
constexpr int kBarSize = 21;
constexpr int kButtonSize = 20;

/// The tool bar follows every composition of the window, so what it changes must ask for no painting when it stays
/// the same: the window would be composed again at once, and for ever.
inline void ShowIcon(QAbstractButton& button, const char* name)
{
    if (button.property("iconName").toByteArray() == name)
        return;
    button.setProperty("iconName", QByteArray(name));
    button.setIcon(GetIcon(name));
}

inline QString GetTip(const char* key)
{
    return Text(key).remove('&');
}

}  // namespace Zuverida::SceneToolbarButtons
