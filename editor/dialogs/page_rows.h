#pragma once

#include <initializer_list>

class QVBoxLayout;
class QWidget;

namespace Zuverida {

using PageRows = std::initializer_list<std::initializer_list<QWidget*>>;

/// Lays `parent` out from top to bottom, with the controls of each row from the left. A control that is alone in its
/// row gets the whole width, if it can use it.
QVBoxLayout& LayOutRows(QWidget* parent, PageRows rows);

/// Rows without a margin, as one widget that a rule can hide or disable.
QWidget* MakePanel(PageRows rows);
QWidget* MakePanel(int id, PageRows rows);

}  // namespace Zuverida
