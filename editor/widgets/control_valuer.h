#pragma once

#include "editor/document/document.h"
#include "editor/widgets/valuer.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace Zuverida {

/// The valuers, check boxes, lists and radio buttons of one window, each bound to a value. It fills them all from the
/// model without changing it, and makes each edit one undo step.
///
/// The controls are children of the window, named by their numbers; the window lays them out and may delete them.
/// Nothing is read before `Refresh`, so controls can be made while nothing is selected.
class CControlValuer {
public:
    /// Runs after every edit, when the controls have been refreshed.
    std::function<void()> onEdited;

    /// Without a document, edits record no undo.
    CControlValuer(QWidget& window, CParticlesDoc* document) : window(window), document(document) {}
    CControlValuer(const CControlValuer&) = delete;
    CControlValuer& operator=(const CControlValuer&) = delete;

    CValuer* AddValuer(int id, const ValuerRange& range, ValueBinding binding);
    QCheckBox* AddCheckBox(int id, const QString& text, ValueBinding binding);
    /// The value is the index of the item.
    QComboBox* AddComboBox(int id, const QStringList& items, ValueBinding binding);
    /// It is on while the bound value is `value`, and stores that when clicked.
    QRadioButton* AddRadioButton(int id, const QString& text, ValueBinding binding, int value);

    /// These rules are applied by every `Refresh`, for as long as the control lives.
    void EnableWhen(QWidget* control, std::function<bool()> condition);
    void ShowWhen(QWidget* control, std::function<bool()> condition);
    void OnRefresh(QWidget* control, std::function<void()> refresh);

    /// Enables or disables all children with this number: a valuer may share it with its label or check box.
    void EnableValuer(int id, bool enable);
    /// Null when there is none.
    CValuer* GetValuerById(int id) const;

    /// Shows the model in all controls. Call it only while the bindings have something to read.
    void Refresh();
    /// Runs `change` as one undo step and refreshes: for a button.
    void Edit(const std::function<void()>& change);

    /// A field of the selected particle type or emitter: `TypeField(&ParticleSettings::kind)`, or through several
    /// members, `TypeField(&ParticleSettings::offset, &VECTOR3::x)`.
    template <typename... Members>
    ValueBinding TypeField(Members... members) const
    {
        return BindField([ =, doc = document ]() -> auto& { return Follow(*doc->GetSelectedParticles(), members...); });
    }
    template <typename... Members>
    ValueBinding EmitterField(Members... members) const
    {
        return BindField([ =, doc = document ]() -> auto& { return Follow(*doc->GetSelectedEmitter(), members...); });
    }

private:
    struct Rule {
        QPointer<QWidget> control;
        std::function<void()> refresh;
    };

    static auto& Follow(auto& object) { return object; }
    static auto& Follow(auto& object, auto member, auto... further) { return Follow(object.*member, further...); }

    void AfterEdit();

    QWidget& window;
    CParticlesDoc* document;
    std::vector<Rule> rules;
};

/// The texts of language keys, as the items of a list.
QStringList Texts(std::initializer_list<const char*> keys);

/// `control` behind a label, as one widget that a layout can place and a rule can disable or hide. A valuer keeps room
/// for its typing field there.
QWidget* Labelled(const QString& label, QWidget* control);

}  // namespace Zuverida
