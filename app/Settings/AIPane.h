#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <stop_token>

#include "app/Settings/KeyQueue.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarvi {

class KeyStore;
class Preferences;
class SymbolLabel;

// The settings' AI tab: the OpenRouter key (stored, tested and removed through a KeyStore,
// never shown) and the ids of the three hosted models. A key in OPENROUTER_API_KEY takes the
// key's place and cannot be changed here. Main thread only.
class AIPane : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{520, 400};

    AIPane(Preferences& preferences, KeyStore& store, QWidget* parent = nullptr);
    // Breaks off a key test in flight.
    ~AIPane() override;

private:
    void buildKeySection(class SettingsForm& form);
    void buildModelSection(SettingsForm& form);
    QCoro::Task<> readSaved();
    void typed(const QString& text);
    void remove();
    QCoro::Task<> test();
    void written(quint64 number, const QString& failure, bool stored);
    void refresh();

    Preferences& preferences_;
    KeyQueue queue_;
    const bool given_;
    bool saved_ = false;
    bool checking_ = false;
    QString checked_;
    // Why the last change of the key failed; empty when it did not.
    QString failure_;
    // Counts the changes of the key made here, so that late answers about an older key are dropped.
    std::uint64_t changes_ = 0;
    std::stop_source stop_;

    QLineEdit* key_ = nullptr;
    QWidget* failureRow_ = nullptr;
    SymbolLabel* failureText_ = nullptr;
    QWidget* statusRow_ = nullptr;
    SymbolLabel* savedText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* test_ = nullptr;
    QWidget* checkedRow_ = nullptr;
    QLabel* checkedText_ = nullptr;
};

}  // namespace tarvi
