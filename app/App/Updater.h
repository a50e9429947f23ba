#pragma once

class QWidget;

// Stands in for the self-update framework, which this build does not have: checking tells the
// person so.
namespace tarvi::Updater {

class Controller {
public:
    void checkForUpdates(QWidget* over = nullptr);
};

// The one updater, made on first use.
Controller& controller();

}  // namespace tarvi::Updater
