#include "editor/dialogs/variables/variables_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/dialogs/variables/shader_reads.h"
#include "editor/dialogs/variables/variable_name_dialog.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace Zuverida {
namespace {

constexpr const char* kStateFile = "var1.pto";
constexpr int kEditorHeight = 128;
constexpr int kCommitPeriod = 1000;

}  // namespace

CDialogMeta::CDialogMeta(CParticlesDoc& document, Commands& commands, CMetaList& list, VariableOwner owner,
                         bool isDefaultList, QWidget* parent)
    : QDialog(parent), scope(document), document(document), commands(commands), list(list), backup(list), owner(owner),
      isDefaultList(isDefaultList),
      grid(new CGridVariableWnd(list, owner, owner == VariableOwner::Particles && !isDefaultList)),
      textBox(new QPlainTextEdit),
      curveWindow(new CParametrWnd(
          {document, commands, owner == VariableOwner::Particles ? GraphOwner::Particles : GraphOwner::Emitter, this},
          owner == VariableOwner::Particles ? std::vector<int>{0, 1} : std::vector<int>{0}))
{
    setWindowTitle(Text(isDefaultList ? "AutoMeta_Title" : "Meta_Title"));
    textBox->setObjectName("1543");
    textBox->setFixedHeight(kEditorHeight);
    textBox->hide();
    curveWindow->setObjectName("Diagram");
    curveWindow->hide();
    // The window shows the curves of the variable in its editor: the curve over the emitter's life, or the particle's
    // curve and its factor over life.
    curveWindow->SetCurveSource([this](int number) -> CParamLib* {
        if (!this->list.HasEntry(editorRow) || this->list.entries[editorRow].type != MetaType::Diagram)
            return nullptr;
        CMeta& variable = this->list.entries[editorRow];
        if (this->owner != VariableOwner::Particles)
            return variable.emitterCurve ? &*variable.emitterCurve : nullptr;
        if (number == 0)
            return variable.particleCurve ? &*variable.particleCurve : nullptr;
        return variable.lifeCurve ? &*variable.lifeCurve : nullptr;
    });

    const auto button = [](ListCommand command, const char* key) {
        auto* made = new QPushButton(Text(key));
        made->setObjectName(QString::number(static_cast<int>(command)));
        made->setAutoDefault(false);
        return made;
    };
    QPushButton* rename = button(ListCommand::Rename, "Meta_Edit");
    QPushButton* create = button(ListCommand::Create, "Meta_Create");
    QPushButton* remove = button(ListCommand::Delete, "Meta_Delete");
    auto* bottom = new QHBoxLayout;
    for (QPushButton* made : {rename, create, remove})
        bottom->addWidget(made);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancel(*this));
    auto* layout = new QVBoxLayout(this);
    // The editor of the current variable stands right under the grid; only the buttons keep their distance.
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    layout->addWidget(textBox);
    layout->addWidget(curveWindow);
    layout->addSpacing(style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::PushButton, Qt::Vertical));
    layout->addLayout(bottom);
    resize(680, 400);

    ListModel& model = grid->model;
    model.count = [this] { return this->list.GetCount(); };
    model.add = [this] {
        // The editor stays while the name is asked for, so that a cancelled name leaves the dialog as it was.
        CommitEditor();
        CMeta variable;
        CDialogVariableName names(this->document.GetRootFolder(), variable, this->list, -1, this);
        if (names.exec() != QDialog::Accepted)
            return false;
        BeforeListChange();
        this->list.AddEntry() = std::move(variable);
        return true;
    };
    model.rename = [this](int row) {
        CDialogVariableName names(this->document.GetRootFolder(), this->list.entries[row], this->list, row, this);
        if (names.exec() != QDialog::Accepted)
            return false;
        ShowCurveTitles();
        return true;
    };
    model.remove = [this](int row) {
        BeforeListChange();
        this->list.RemoveAt(row);
    };
    model.swap = [this](int first, int second) {
        BeforeListChange();
        this->list.SwapEntries(first, second);
    };
    model.rebuild = [this] { grid->RebuildRows(); };
    model.changed = [this] { RestartPreview(); };
    grid->leaving = [this] { CommitEditor(); };
    grid->selected = [this](int row) { ShowEditorFor(row); };
    grid->typeChosen = [this](int row) {
        if (row == grid->GetCurrentRow())
            ShowEditorFor(row);
    };
    grid->BindButtons(*this, {rename, create, remove});
    for (QAbstractButton* made : findChildren<QAbstractButton*>())
        made->installEventFilter(this);
    // Up and Down go to the grid before the curve window, whose arrows would move its points.
    curveWindow->installEventFilter(this);

    // The shaders that could read the variables are those of the selected emitter's or particle type's materials.
    std::vector<const CParticlesLib*> types;
    if (owner == VariableOwner::Particles && document.GetSelectedParticles()) {
        types.push_back(document.GetSelectedParticles());
    } else if (owner == VariableOwner::Emitter && document.GetSelectedEmitter()) {
        for (const auto& type : document.GetSelectedEmitter()->GetParticlesTypes())
            types.push_back(type.get());
    }
    grid->isUsed = [this, items = GatherShaderItems(types)](const CMeta& variable) {
        return IsReadByShaders(variable, this->owner, items);
    };

    // The window has a host, so it leaves following the document to the dialog.
    connect(&document, &CParticlesDoc::ViewsOutdated, curveWindow, [this] {
        if (!curveWindow->isVisible())
            return;
        curveWindow->DropModel();
        curveWindow->Refresh();
    });

    composed = list;
    RestoreDialogRect(*this, kStateFile);
    grid->RebuildRows();
    if (list.HasEntry(list.currentIndex))
        grid->SetSelectedRow(list.currentIndex);
    connect(&commitTimer, &QTimer::timeout, this, [this] { CommitEditor(); });
    commitTimer.start(kCommitPeriod);
}

CDialogMeta::~CDialogMeta()
{
    // An enlarged view is not kept: the file keeps the place from before.
    if (!enlarged)
        SaveDialogRect(*this, kStateFile, geometry().bottom() + 1 - GetShownEditorHeight());
}

void CDialogMeta::ShowCurveTitles()
{
    if (!list.HasEntry(editorRow) || list.entries[editorRow].type != MetaType::Diagram)
        return;
    const std::string& name = list.entries[editorRow].name;
    std::vector<std::string> titles{name};
    if (owner == VariableOwner::Particles)
        titles.push_back(name + ' ' + Text("Over life").toStdString());
    curveWindow->SetTitles(std::move(titles));
}

int CDialogMeta::GetCurveHeight() const
{
    return enlarged ? enlarged->curveHeight : curveWindow->height();
}

std::vector<CParamLib*> CDialogMeta::GetShownCurves() const
{
    std::vector<CParamLib*> curves;
    if (!list.HasEntry(editorRow) || list.entries[editorRow].type != MetaType::Diagram)
        return curves;
    CMeta& variable = list.entries[editorRow];
    const auto add = [&curves](auto& curve) { curves.push_back(curve ? &*curve : nullptr); };
    if (owner == VariableOwner::Particles) {
        add(variable.particleCurve);
        add(variable.lifeCurve);
    } else {
        add(variable.emitterCurve);
    }
    return curves;
}

void CDialogMeta::ToggleEnlargedCurve()
{
    if (!curveWindow->isVisible())
        return;
    if (!enlarged) {
        Enlarged saved{geometry(), curveWindow->height(), layout()->contentsMargins(), {}, {}};
        // Zooming and scrolling in the large view is only for looking: the small one comes back as it was.
        for (const CParamLib* curve : GetShownCurves())
            saved.views.push_back(curve ? CurveView(*curve) : CurveView());
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != curveWindow && child->isVisible()) {
                saved.hidden.push_back(child);
                child->hide();
            }
        }
        enlarged = std::move(saved);
        layout()->setContentsMargins({});
        curveWindow->sizeState = SizeState::Maximised;
        curveWindow->setMinimumHeight(0);
        curveWindow->setMaximumHeight(QWIDGETSIZE_MAX);
        static_cast<QBoxLayout*>(layout())->setStretchFactor(curveWindow, 1);
        // With its frame as tall as the main window's client area, with the same left and right edges.
        const QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect area = frame ? frame->geometry() : screen()->availableGeometry();
        const int above = geometry().top() - frameGeometry().top();
        const int below = frameGeometry().bottom() - geometry().bottom();
        setGeometry(geometry().left(), area.top() + above, geometry().width(), area.height() - above - below);
        // The curve fills the taller strip.
        curveWindow->Refresh();
        curveWindow->ExecuteCommand(GraphCommand::ZoomFit);
    } else {
        const Enlarged saved = std::move(*enlarged);
        enlarged.reset();
        static_cast<QBoxLayout*>(layout())->setStretchFactor(curveWindow, 0);
        curveWindow->sizeState = SizeState::Normal;
        curveWindow->setFixedHeight(saved.curveHeight);
        layout()->setContentsMargins(saved.margins);
        for (QWidget* child : saved.hidden)
            child->show();
        textBox->hide();
        setGeometry(saved.dialog);
        const std::vector<CParamLib*> curves = GetShownCurves();
        for (std::size_t index = 0; index < curves.size() && index < saved.views.size(); ++index)
            if (curves[index])
                static_cast<CurveView&>(*curves[index]) = saved.views[index];
        // The window takes the views from the curves again.
        curveWindow->DropModel();
    }
    curveWindow->Refresh();
}

void CDialogMeta::SetWindowState(GraphWindow&, SizeState)
{
    // Each of the size buttons goes to the other view.
    ToggleEnlargedCurve();
}

void CDialogMeta::SetExpandedHeight(GraphWindow&, int height, bool byTopBorder)
{
    if (enlarged)
        return;
    const int wanted = std::max(height, curveWindow->GetBaseHeight());
    int change = wanted - curveWindow->height();
    QRect frame = geometry();
    if (byTopBorder) {
        // The bottom stays, and the top does not go above the screen.
        const int top = screen() ? screen()->availableGeometry().top() : 0;
        change = std::min(change, frame.top() - top);
        frame.setTop(frame.top() - change);
    } else {
        frame.setBottom(frame.bottom() + change);
    }
    if (change == 0)
        return;
    curveWindow->setFixedHeight(curveWindow->height() + change);
    setGeometry(frame);
    curveWindow->Refresh();
}

GraphWindow* CDialogMeta::ScrollToWindow(const CParamLib& curve)
{
    return curveWindow->RevealCurve(curve) ? curveWindow : nullptr;
}

void CDialogMeta::InvalidateWindows()
{
    curveWindow->update();
}

void CDialogMeta::BeforeListChange()
{
    CommitEditor();
    editorRow = -1;
    ShowEditorFor(-1);
}

int CDialogMeta::GetShownEditorHeight() const
{
    const int spacing = layout()->spacing();
    if (textBox->isVisible())
        return kEditorHeight + spacing;
    if (curveWindow->isVisible())
        return curveWindow->height() + spacing;
    return 0;
}

int CDialogMeta::GetStoredCurveHeight(const CMeta& variable) const
{
    const int stored = owner == VariableOwner::Particles ? variable.particleCurveValue : variable.emitterCurveValue;
    return stored > 0 ? stored : kEditorHeight;
}

void CDialogMeta::ShowEditorFor(int row)
{
    // Another row's editor has its place below the grid.
    if (enlarged)
        ToggleEnlargedCurve();
    const bool isString = list.HasEntry(row) && list.entries[row].type == MetaType::String;
    const bool isDiagram = list.HasEntry(row) && list.entries[row].type == MetaType::Diagram;
    if (isDiagram) {
        // A diagram's curves are made with their defaults when it is first shown.
        CMeta& variable = list.entries[row];
        const auto make = [](auto& curve) {
            if (!curve) {
                curve.emplace();
                curve->ResetToDefault();
            }
        };
        if (owner == VariableOwner::Particles) {
            make(variable.particleCurve);
            make(variable.lifeCurve);
        } else {
            make(variable.emitterCurve);
        }
    }
    const int before = GetShownEditorHeight();
    // The text is read again for every row, so that one string never takes another's text.
    editorRow = isString || isDiagram ? row : -1;
    if (isString)
        textBox->setPlainText(QString::fromStdString(list.entries[row].stringValue));
    textBox->setVisible(isString);
    if (isDiagram) {
        curveWindow->DropModel();
        curveWindow->setFixedHeight(GetStoredCurveHeight(list.entries[row]));
        ShowCurveTitles();
        curveWindow->Refresh();
    }
    curveWindow->setVisible(isDiagram);
    const int change = GetShownEditorHeight() - before;
    if (change != 0)
        resize(width(), height() + change);
}

void CDialogMeta::CommitEditor()
{
    const int row = grid->GetCurrentRow();
    if (!isDefaultList && list.HasEntry(row) && list.entries[row].type == MetaType::Float && grid->isUsed &&
        grid->isUsed(list.entries[row])) {
        // A shader takes the value in when it is composed, so the scene composes its shaders again after a change.
        const CMeta& variable = list.entries[row];
        const auto before = std::ranges::find(composed.entries, variable.name, &CMeta::name);
        if (before == composed.entries.end() || before->type != MetaType::Float ||
            before->floatValue != variable.floatValue) {
            composed = list;
            document.RefreshRenderStates();
        }
    }
    if (!list.HasEntry(editorRow))
        return;
    if (curveWindow->isVisible()) {
        // The height shown is the one kept, also where none was stored before.
        CMeta& variable = list.entries[editorRow];
        int& stored = owner == VariableOwner::Particles ? variable.particleCurveValue : variable.emitterCurveValue;
        stored = GetCurveHeight();
        grid->update();
        return;
    }
    if (!textBox->isVisible())
        return;
    const std::string text = textBox->toPlainText().toStdString();
    if (list.entries[editorRow].stringValue == text)
        return;
    list.entries[editorRow].stringValue = text;
    grid->update();
}

void CDialogMeta::RestartPreview()
{
    if (isDefaultList)
        return;
    // The shaders read the variables by name and the running types by their place in the list.
    composed = list;
    document.RefreshRenderStates();
    document.RestartAnimation();
}

void CDialogMeta::GenerateIcon()
{
    CItem2* item = document.GetSelectedObject();
    if (!iconsBefore && item)
        iconsBefore = Icons{document.File().icons, item, item->iconIndex};
    RunMainCommand(Command::GenerateIcon);
}

void CDialogMeta::PutIconsBack()
{
    if (!iconsBefore)
        return;
    document.File().icons = iconsBefore->images;
    iconsBefore->item->iconIndex = iconsBefore->iconIndex;
}

bool CDialogMeta::RunMainCommand(Command command) const
{
    const QString name = QString::number(static_cast<int>(command));
    for (const QWidget* window = parentWidget(); window; window = window->parentWidget()) {
        if (auto* action = window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) {
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    }
    return false;
}

bool CDialogMeta::HandleKey(const QKeyEvent& key)
{
    // The text box and the grid's typing field take their own keys.
    QWidget* focus = focusWidget();
    if (textBox->isAncestorOf(focus) || focus == textBox || qobject_cast<QLineEdit*>(focus))
        return false;
    // While the curve window is enlarged, the grid is hidden and its keys do nothing.
    // A hidden curve window holds no focus, even where the window system has not moved it on yet.
    const bool inCurves =
        enlarged || (curveWindow->isVisible() && (curveWindow->isAncestorOf(focus) || focus == curveWindow));
    // The Edit keys of the main window, which does not see them while the dialog is open. With Shift, pasting and
    // selecting are the curve window's own.
    if (key.modifiers() == Qt::ControlModifier) {
        const std::pair<int, Command> edits[] = {{Qt::Key_C, Command::Copy},
                                                 {Qt::Key_X, Command::Cut},
                                                 {Qt::Key_V, Command::Paste},
                                                 {Qt::Key_A, Command::SelectAll}};
        for (const auto& [pressed, command] : edits) {
            if (key.key() == pressed) {
                commands.RunIn(command, focus);
                return true;
            }
        }
        if (key.key() == Qt::Key_G) {
            GenerateIcon();
            return true;
        }
    }
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // They move the current row also from the curve window, unless it fills the dialog.
        if (enlarged)
            return false;
        if (list.GetCount() > 0) {
            const int current = grid->GetCurrentRow();
            const int next =
                key.key() == Qt::Key_Up ? std::max(0, current - 1) : std::min(list.GetCount() - 1, current + 1);
            grid->SetSelectedRow(next);
        }
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // That of the pane with the focus, as in the main window: the selected points of the curve window.
        if (inCurves) {
            commands.RunIn(Command::Delete, focus);
            return true;
        }
        if (list.HasEntry(grid->GetCurrentRow()))
            grid->Run(ListCommand::Delete);
        return true;
    case Qt::Key_Home:
        RunMainCommand(Command::FirstFrame);
        return true;
    case Qt::Key_Space:
        RunMainCommand(Command::Play);
        return true;
    default:
        return false;
    }
}

void CDialogMeta::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(*event))
        QDialog::keyPressEvent(event);
}

bool CDialogMeta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool isArrowOfRows = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
    if ((qobject_cast<QAbstractButton*>(watched) || (watched == curveWindow && isArrowOfRows)) && HandleKey(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CDialogMeta::accept()
{
    CommitEditor();
    list.currentIndex = grid->GetCurrentRow();
    RestartPreview();
    std::swap(list, backup);
    // The opener records the icon with the list, from the state before.
    if (iconsBefore) {
        generatedIcons = Icons{document.File().icons, iconsBefore->item, iconsBefore->item->iconIndex};
        PutIconsBack();
    }
    QDialog::accept();
}

void CDialogMeta::reject()
{
    list = backup;
    PutIconsBack();
    RestartPreview();
    QDialog::reject();
}

namespace {

/// Runs the dialog and applies its outcome as one undo step.
void RunOn(CParticlesDoc& document, Commands& commands, CMetaList& list, VariableOwner owner, bool isDefaultList,
           QWidget* parent)
{
    std::optional<CMetaList> edited;
    std::optional<CDialogMeta::Icons> icons;
    {
        CDialogMeta dialog(document, commands, list, owner, isDefaultList, parent);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (accepted && list != dialog.GetBackup())
            edited = dialog.GetBackup();
        if (accepted)
            icons = dialog.GetGeneratedIcons();
    }
    if (edited || icons) {
        const UndoScope step(document);
        if (edited)
            list = std::move(*edited);
        if (icons) {
            document.File().icons = std::move(icons->images);
            icons->item->iconIndex = icons->iconIndex;
        }
    }
    // The running types compiled the variables where the dialog had them.
    if (!isDefaultList)
        document.RefreshRenderStates();
}

}  // namespace

void RunVariablesDialog(CParticlesDoc& document, Commands& commands, QWidget* parent)
{
    const TreeNode node = document.GetSelection();
    if (node.type)
        RunOn(document, commands, node.type->metaList, VariableOwner::Particles, false, parent);
    else if (node.item && node.item->IsFolder())
        RunOn(document, commands, node.item->meta, VariableOwner::Folder, false, parent);
    else if (node.item && node.item->IsParticleSystem())
        RunOn(document, commands, node.item->meta, VariableOwner::Emitter, false, parent);
}

void RunDefaultVariablesDialog(CParticlesDoc& document, Commands& commands, VariableOwner owner, QWidget* parent)
{
    MetaTemplates& templates = document.File().metaTemplates;
    CMetaList& list = owner == VariableOwner::Folder    ? templates.folder
                      : owner == VariableOwner::Emitter ? templates.emitter
                                                        : templates.particlesType;
    RunOn(document, commands, list, owner, true, parent);
}

}  // namespace Zuverida
