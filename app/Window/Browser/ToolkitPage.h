#pragma once

#include <vector>

#include <QScrollArea>

#include "core/AI/Kit.h"
#include "core/AI/PromptDraft.h"

namespace tarvi {

class Editor;
class KitCard;
class RequestComposer;
class TryPrompts;

// The Toolkit page: the request composer, the suggested prompts and every kit as a card, in the
// groups Footage, Videos and Library. The request being written lives here, as long as the page.
// Main thread only.
class ToolkitPage : public QScrollArea {
    Q_OBJECT

public:
    explicit ToolkitPage(Editor& editor, QWidget* parent = nullptr);

    const PromptDraft& request() const { return request_; }
    RequestComposer& composer() { return *composer_; }
    TryPrompts& prompts() { return *prompts_; }
    const std::vector<KitCard*>& cards() const { return cards_; }

private:
    // A group's title and its grid of the kits of those scopes.
    QWidget* group(const QString& title, const std::vector<Kit::Scope>& scopes);
    void refreshCards();

    Editor& editor_;
    PromptDraft request_;
    RequestComposer* composer_;
    TryPrompts* prompts_;
    std::vector<KitCard*> cards_;
};

}  // namespace tarvi
