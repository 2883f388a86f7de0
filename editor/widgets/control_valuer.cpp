#include "editor/widgets/control_valuer.h"

#include "editor/base/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QWheelEvent>

namespace Zuverida {
namespace {

/// Leaves the wheel to the pane, so that scrolling past a list does not edit the effect.
class ComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

template <typename Control>
Control* Numbered(int id, Control* control)
{
    control->setObjectName(QString::number(id));
    return control;
}

}  // namespace

CValuer* CControlValuer::AddValuer(int id, const ValuerRange& range, ValueBinding binding)
{
    auto* valuer = Numbered(id, new CValuer(range, std::move(binding), &window));
    if (document)
        valuer->RecordUndoIn(*document);
    QObject::connect(valuer, &CValuer::ValueChanged, &window, [this] { AfterEdit(); });
    OnRefresh(valuer, [valuer] { valuer->Refresh(); });
    return valuer;
}

QCheckBox* CControlValuer::AddCheckBox(int id, const QString& text, ValueBinding binding)
{
    auto* box = Numbered(id, new QCheckBox(text, &window));
    QObject::connect(box, &QCheckBox::clicked, &window, [this, set = binding.set](bool on) { Edit([&] { set(on); }); });
    OnRefresh(box, [box, get = binding.get] { box->setChecked(get() != 0); });
    return box;
}

QComboBox* CControlValuer::AddComboBox(int id, const QStringList& items, ValueBinding binding)
{
    auto* box = Numbered(id, new ComboBox(&window));
    box->setFocusPolicy(Qt::StrongFocus);
    box->addItems(items);
    QObject::connect(box, &QComboBox::activated, &window, [this, binding](int index) {
        if (index != binding.get())
            Edit([&] { binding.set(index); });
    });
    OnRefresh(box, [box, get = binding.get] { box->setCurrentIndex(TruncateToInt(get())); });
    return box;
}

QRadioButton* CControlValuer::AddRadioButton(int id, const QString& text, ValueBinding binding, int value)
{
    auto* button = Numbered(id, new QRadioButton(text, &window));
    // The value alone says which button is on, so one window can hold several groups.
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::clicked, &window,
                     [this, set = binding.set, value] { Edit([&] { set(value); }); });
    OnRefresh(button, [button, get = binding.get, value] { button->setChecked(get() == value); });
    return button;
}

void CControlValuer::EnableWhen(QWidget* control, std::function<bool()> condition)
{
    OnRefresh(control, [control, condition = std::move(condition)] { control->setEnabled(condition()); });
}

void CControlValuer::ShowWhen(QWidget* control, std::function<bool()> condition)
{
    OnRefresh(control, [control, condition = std::move(condition)] { control->setVisible(condition()); });
}

void CControlValuer::OnRefresh(QWidget* control, std::function<void()> refresh)
{
    rules.push_back({control, std::move(refresh)});
}

void CControlValuer::EnableValuer(int id, bool enable)
{
    for (QWidget* control : window.findChildren<QWidget*>(QString::number(id)))
        control->setEnabled(enable);
}

CValuer* CControlValuer::GetValuerById(int id) const
{
    return window.findChild<CValuer*>(QString::number(id));
}

void CControlValuer::Refresh()
{
    std::erase_if(rules, [](const Rule& rule) { return rule.control.isNull(); });
    // A copy, because a rule may add or delete controls.
    for (const Rule& rule : std::vector(rules))
        if (rule.control)
            rule.refresh();
}

void CControlValuer::Edit(const std::function<void()>& change)
{
    {
        std::optional<UndoScope> step;
        if (document)
            step.emplace(*document);
        change();
    }
    AfterEdit();
}

void CControlValuer::AfterEdit()
{
    Refresh();
    if (onEdited)
        onEdited();
}

QStringList Texts(std::initializer_list<const char*> keys)
{
    QStringList texts;
    for (const char* key : keys)
        texts << Text(key);
    return texts;
}

QWidget* Labelled(const QString& label, QWidget* control)
{
    if (auto* valuer = qobject_cast<CValuer*>(control))
        valuer->KeepRoomForTyping();
    auto* row = new QWidget(control->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(label));
    layout->addWidget(control);
    layout->addStretch();
    return row;
}

}  // namespace Zuverida
