// The curves that a variant changes, in the curve tree, and the curve window that edits its own curves.

#include "editor/dialogs/levels/lod_dialog.h"

#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/dialogs/levels/variant_definitions.h"
#include "editor/properties/curve_icons.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/lod/lod_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QScreen>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr int kCurveWindowHeight = 128;

}  // namespace

void CDialogLOD::BuildCurveTree()
{
    refreshing = true;
    curves->clear();
    curveLines.clear();
    const bool isGroup = edited.size() > 1 || !item.IsParticleSystem();
    for (std::size_t index = 0; index < edited.size(); ++index) {
        if (!edited[index]->IsParticleSystem())
            continue;
        auto& emitter = static_cast<CParticleSystemLib&>(*edited[index]);
        QTreeWidgetItem* under = curves->invisibleRootItem();
        // In a group, each emitter has curves of its own.
        if (isGroup) {
            under = new QTreeWidgetItem(under, {ToQt(emitter.name)});
            under->setFlags(Qt::ItemIsEnabled);
        }
        const auto addGroup = [&](const std::string& name) {
            auto* group = new QTreeWidgetItem(under, {ToQt(name)});
            group->setIcon(0, GetIcon("diagram_group"));
            group->setFlags(Qt::ItemIsEnabled);
            return group;
        };
        const auto addLine = [&](QTreeWidgetItem* group, const char* key, const CParamLib& curve, int type,
                                 int parameter) {
            auto* row = new QTreeWidgetItem(group, {Text(key)});
            row->setIcon(0, GetCurveIcon(curve));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
            row->setData(0, kLineRole, static_cast<int>(curveLines.size()));
            curveLines.push_back({static_cast<int>(index), type, parameter});
        };
        for (int type = 0; type < emitter.GetParticlesTypeCount(); ++type) {
            CParticlesLib& particles = *emitter.GetParticlesType(type);
            QTreeWidgetItem* group = addGroup(particles.name);
            const int first = static_cast<int>(ParticleParam::Life);
            const int end = static_cast<int>(particles.HasChildTypes() ? ParticleParam::Count : ParticleParam::Shape);
            for (int parameter = first; parameter < end; ++parameter)
                addLine(group, kParticlesCurveKeys[parameter - first], *particles.GetParam(parameter), type, parameter);
        }
        // The emitter's own curves, after those of its types.
        QTreeWidgetItem* own = addGroup(Text("Particle system").toStdString());
        for (int parameter = 0; parameter < CParticleSystemLib::kParamCount; ++parameter)
            addLine(own, kEmitterCurveKeys[parameter], *emitter.GetParamOrShape(parameter), kEmitterLine, parameter);
    }
    curves->expandAll();
    refreshing = false;
}

void CDialogLOD::RefreshCurveChecks()
{
    refreshing = true;
    for (QTreeWidgetItemIterator row(curves); *row; ++row) {
        const QVariant line = (*row)->data(0, kLineRole);
        if (!line.isValid())
            continue;
        const CParamLib* curve = GetVariantCurve(curveLines[static_cast<std::size_t>(line.toInt())], false);
        (*row)->setCheckState(0, curve && curve->shown ? Qt::Checked : Qt::Unchecked);
    }
    refreshing = false;
}

const CDialogLOD::CurveLine* CDialogLOD::GetSelectedLine() const
{
    const QTreeWidgetItem* row = curves->currentItem();
    const QVariant line = row ? row->data(0, kLineRole) : QVariant();
    return line.isValid() ? &curveLines[static_cast<std::size_t>(line.toInt())] : nullptr;
}

CParamLib* CDialogLOD::GetVariantCurve(const CurveLine& line, bool make)
{
    const CLOD* mainLevel = CurrentLevel();
    if (!mainLevel || !CurrentVariant() || CurrentVariant()->useOtherEmitter)
        return nullptr;
    CLODs& lods = edited[static_cast<std::size_t>(line.emitter)]->lods;
    const auto level = static_cast<std::size_t>(Main().currentLevel);
    const auto place = static_cast<std::size_t>(mainLevel->currentVariant);
    if (level >= lods.levels.size() || place >= lods.levels[level].variants.size())
        return nullptr;
    CLODVariant& variant = lods.levels[level].variants[place];
    auto& emitter = static_cast<CParticleSystemLib&>(*edited[static_cast<std::size_t>(line.emitter)]);
    const CParticlesLib* own = emitter.GetParticlesType(line.type);
    if (!own && line.type != kEmitterLine)
        return nullptr;
    if (!variant.emitter) {
        if (!make)
            return nullptr;
        variant.SetShared(MakeVariantDefinition(emitter));
    }
    if (line.type == kEmitterLine) {
        CParamLib* curve = variant.emitter->GetParamOrShape(line.parameter);
        // Until it is first switched on, the variant's curve is only a placeholder: it starts as the emitter's.
        if (curve && make && !curve->shown)
            CopyAsUnchanged(*curve, *emitter.GetParamOrShape(line.parameter));
        return curve;
    }
    CParticlesLib* type = variant.emitter->FindParticlesTypeByKeyPtr(own->key);
    if (!type && make) {
        AlignDefinition(*variant.emitter, emitter);
        type = variant.emitter->FindParticlesTypeByKeyPtr(own->key);
    }
    return type ? type->GetParam(line.parameter) : nullptr;
}

CParamLib* CDialogLOD::GetSelectedCurve() const
{
    const CurveLine* line = GetSelectedLine();
    return line ? const_cast<CDialogLOD*>(this)->GetVariantCurve(*line, false) : nullptr;
}

void CDialogLOD::SwitchCurve(const CurveLine& line, bool on)
{
    CParamLib* curve = GetVariantCurve(line, on);
    if (curve)
        curve->shown = on;
    controls.Refresh();
    ShowCurveWindow();
}

void CDialogLOD::SetUseFactor(bool on)
{
    const CurveLine* line = GetSelectedLine();
    CParamLib* curve = line ? GetVariantCurve(*line, false) : nullptr;
    if (!curve || !curve->shown)
        return;
    if (!on) {
        // The curve of its own starts again as the emitter's, and the factor waits for the next time.
        const float factor = curve->lodScale;
        auto& emitter = static_cast<CParticleSystemLib&>(*edited[static_cast<std::size_t>(line->emitter)]);
        CopyAsUnchanged(*curve, line->type == kEmitterLine
                                    ? *emitter.GetParamOrShape(line->parameter)
                                    : *emitter.GetParticlesType(line->type)->GetParam(line->parameter));
        curve->shown = true;
        curve->lodScale = factor;
    }
    curve->lodScaled = on;
    ShowCurveWindow();
}

int CDialogLOD::GetCurveWindowHeight() const
{
    return curveWindow->isVisible() ? curveWindow->height() + GetForm().verticalSpacing() : 0;
}

void CDialogLOD::ShowCurveWindow()
{
    const CParamLib* curve = GetSelectedCurve();
    const bool show = curve && curve->shown && !curve->lodScaled;
    curveWindow->DropModel();
    if (!show || curve != windowCurve) {
        // Another curve opens in the normal state, as tall as the curve's window was last.
        windowCurve = show ? curve : nullptr;
        graphHost.Reset(show && curve->markedPoint > 0 ? curve->markedPoint : kCurveWindowHeight);
    }
    curveWindow->setVisible(show);
    if (show)
        LayOutCurveWindow();
    else if (std::exchange(fullSize, false)) {
        RestoreCurveView();
        HideAllButCurveWindow(false);
        curveWindow->setMinimumWidth(0);
        move(beforeFullSize.topLeft());
        beforeFullSize = {};
    }
}

void CDialogLOD::HideAllButCurveWindow(bool hide)
{
    if (!hide) {
        for (const QPointer<QWidget>& child : std::exchange(hiddenForFullSize, {}))
            if (child)
                child->show();
        return;
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == curveWindow || child->isWindow() || child->isAncestorOf(curveWindow) || child->isHidden())
            continue;
        child->hide();
        hiddenForFullSize.emplace_back(child);
    }
}

void CDialogLOD::LayOutCurveWindow()
{
    const bool full = graphHost.GetState() == SizeState::Maximised;
    if (full != fullSize) {
        fullSize = full;
        if (full) {
            // Zooming and scrolling the large view is only looking: the curve gets its view back after.
            if (CParamLib* curve = GetSelectedCurve())
                viewBeforeFullSize.emplace(curve, CurveView(*curve));
            beforeFullSize = QRect(pos(), size());
            curveWindow->setMinimumWidth(upper->width());
            HideAllButCurveWindow(true);
            // What stays around the curve window once the others have given up their rows.
            aroundCurveWindow = height() - curveWindow->height();
            for (const QPointer<QWidget>& child : hiddenForFullSize)
                aroundCurveWindow -= child->height() + GetForm().verticalSpacing();
        } else {
            curveWindow->setMinimumWidth(0);
            RestoreCurveView();
        }
        if (!full)
            HideAllButCurveWindow(false);
    }
    if (full) {
        // The dialog spans the main window's client area from top to bottom.
        const QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect area = frame ? frame->geometry() : screen()->availableGeometry();
        const int titleBar = frameGeometry().height() - height();
        curveWindow->setFixedHeight(
            std::max(area.height() - titleBar - aroundCurveWindow, curveWindow->GetBaseHeight()));
        move(pos().x(), area.top());
    } else {
        curveWindow->setFixedHeight(graphHost.GetHeight());
    }
    curveWindow->Refresh();
    if (!full && !beforeFullSize.isNull()) {
        move(beforeFullSize.topLeft());
        beforeFullSize = {};
    }
}

void CDialogLOD::RestoreCurveView()
{
    if (!viewBeforeFullSize)
        return;
    auto [curve, view] = *std::exchange(viewBeforeFullSize, std::nullopt);
    // Whether the variant changes the curve is no part of how it is shown.
    view.shown = curve->shown;
    static_cast<CurveView&>(*curve) = view;
    // The window takes the view from the curve again.
    curveWindow->DropModel();
}

}  // namespace Zuverida
