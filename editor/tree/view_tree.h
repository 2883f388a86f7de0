#pragma once

#include "editor/base/commands.h"
#include "editor/tree/icons/icon_composition.h"

#include <QWidget>

namespace Zuverida {

class CParticlesDoc;
class CTreeParticleSystem;

/// The pane of the project tree. It carries out the commands on the tree.
class CViewTree : public QWidget {
    Q_OBJECT

public:
    CViewTree(CParticlesDoc& document, Commands& commands, IconCapture captureIcon, QWidget* parent = nullptr);

    CTreeParticleSystem& GetTree() const { return *tree; }

    /// False while the list of diagrams stands in the pane's place.
    bool IsEditable() const { return !isHidden(); }

    QSize sizeHint() const override { return {240, 480}; }

private:
    /// A command that works only while the tree is shown.
    Commands::Binding WhileEditable(std::function<void()> run, std::function<bool()> isEnabled = {});
    void BindCreation();
    void BindEditing();
    void BindGrouping();
    void BindFinding();
    void BuildContextMenu();

    CParticlesDoc& document;
    Commands& commands;
    IconCapture captureIcon;
    CTreeParticleSystem* tree;
};

}  // namespace Zuverida
