#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/Window/Sheets/IntakeChecks.h"

class QCheckBox;
class QWidget;

namespace tarvi {

class Editor;
class LanguagePicker;
class Preferences;

// The choices both add-footage sheets offer for new footage: transcribe it on this computer, in
// which spoken language, and describe its clips once transcribed. The two switches are the user
// defaults "transcribeOnAdd" (true when unset) and "describeOnAdd" (false when unset), shared by
// every sheet of every window and kept across launches. What the computer allows is asked once
// when the options are made (see IntakeChecks); until it is known nothing can be switched.
// The controls are made as children of `sheet`, which lays them out. Main thread only.
class IntakeOptions : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTranscribeKey = "transcribeOnAdd";
    static constexpr const char* kDescribeKey = "describeOnAdd";

    struct Labels {
        QString transcribe;
        QString language;
        // Whether the transcribe switch tells, as its help, why it is off or what it costs.
        bool transcribeHelp = false;
    };

    IntakeOptions(QWidget& sheet, Editor& editor, Preferences& preferences, const Labels& labels, IntakeChecks checks);

    QCheckBox& transcribe() const { return *transcribe_; }
    LanguagePicker& language() const { return *language_; }
    QCheckBox& describe() const { return *describe_; }

    // Whether the computer has answered.
    bool known() const { return known_; }
    // What to install before whisper can run here; nothing when it can (or before it is known).
    const std::optional<QString>& whisperMissing() const { return whisperMissing_; }

    // What adding hands to the editor: transcribe only where whisper can run, describe only with
    // a key.
    bool transcribeNow() const;
    bool describeNow() const;

signals:
    // The computer has answered, or a switch has changed.
    void changed();

private:
    struct Answers {
        std::optional<std::string> whisperMissing;
        bool hasKey = false;
    };
    static QCoro::Task<> ask(QPointer<IntakeOptions> self, IntakeChecks checks);
    void take(const Answers& answers);
    // The switches from the user defaults; what can be switched from the switches and the answers.
    void follow();

    Preferences& preferences_;
    QCheckBox* transcribe_;
    LanguagePicker* language_;
    QCheckBox* describe_;
    bool transcribeHelp_;
    bool known_ = false;
    std::optional<QString> whisperMissing_;
    bool hasKey_ = false;
};

}  // namespace tarvi
