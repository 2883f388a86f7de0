#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace Zuverida {

/// Asks whether pictures come from files or from those that the effect has, and whether they join the present frames.
/// It opens with the answers that it was last accepted with.
class CDialogFromLoad : public QDialog {
public:
    explicit CDialogFromLoad(bool framesAllowed, QWidget* parent = nullptr);

    /// For a caller that has no way to choose from the store.
    void OfferFilesOnly();
    /// For a list of models, whose store holds models.
    void OfferModels();

    bool IsFromStore() const;
    bool AddsFrames() const;

    void accept() override;

private:
    QRadioButton* fromFile;
    QRadioButton* fromStore;
    QCheckBox* addFrames;
    bool keepsAddFrames = false;
};

}  // namespace Zuverida
