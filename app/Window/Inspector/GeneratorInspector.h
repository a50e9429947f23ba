#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/Playbooks/Book.h"
#include "platform/system/Uuid.h"

class QLabel;
class QVBoxLayout;

namespace tarvi {

class Editor;
class InspectorSection;
class PlaybookParams;
struct Cut;

// A picked cut that a playbook draws instead of footage: the playbook's parameters and the cut's
// length, with buttons that open the playbook and remove the cut. Its section is titled with the
// playbook's name ("Generator" without a playbook). Made for one cut id, it shows project changes
// in place.
class GeneratorInspector : public QWidget {
    Q_OBJECT
public:
    GeneratorInspector(Editor& editor, const Uuid& cut, QWidget* parent = nullptr);

    // The section's title for the book.
    static QString title(const std::optional<Book>& book);

    ~GeneratorInspector() override;

private:
    const Cut* cut() const;
    std::unique_ptr<QWidget> content();
    void refresh();
    void showRows();
    void changeParam(const std::string& key, const std::string& step, const std::string& value, bool live);

    Editor& editor_;
    Uuid cut_;
    std::optional<Book> book_;
    QVBoxLayout* column_;
    QString title_;
    InspectorSection* section_ = nullptr;
    // Over the section's form; used only while the length row, made with it, exists.
    std::unique_ptr<PlaybookParams> params_;
    QPointer<QLabel> length_;
    QPointer<QWidget> edit_;
};

}  // namespace tarvi
