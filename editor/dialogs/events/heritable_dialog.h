#pragma once

#include "engine/model/emitter/event_list.h"

#include <QDialog>

class QCheckBox;

namespace Zuverida {

class CValuer;

/// The properties that a particle created by an event takes over from the one that caused it, each with its factor.
/// OK writes them into the event; Cancel leaves it alone.
class CDialogEventEmit : public QDialog {
public:
    explicit CDialogEventEmit(ACTION_DATA& record, QWidget* parent = nullptr);

    void accept() override;

private:
    ACTION_DATA& record;
    std::array<ACTION_DATA::Inheritance, kHeritableCount> values;
    std::array<QCheckBox*, kHeritableCount> boxes{};
    std::array<CValuer*, kHeritableCount> valuers{};
    QCheckBox* restrict;
};

}  // namespace Zuverida
