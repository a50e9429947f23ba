/*
 * Builds the sections for one video and keeps their controls in step with the project. A section
 * gets a function that makes its rows; that function stores the new controls in guarded pointers
 * and calls refresh(), which fills whichever controls exist at the time. Edits leave through the
 * editor, and its projectChanged signal runs refresh() again. The video is found anew by its id
 * whenever it is needed, so no pointer to it is kept between calls.
 */
#include "app/Window/Inspector/VideoInspector.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/AspectLabel.h"
#include "app/Window/Controls/CommitOnLeave.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Inspector/MixSection.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/AI/Kit.h"

namespace tarvi {
namespace {

// The kits that work on a whole video, in the order of their rows.
constexpr std::array<KitId, 2> videoKits{KitId::look, KitId::sound};

constexpr auto aspects = allCases<Video::Aspect>();

}  // namespace

VideoInspector::VideoInspector(Editor& editor, const Uuid& video, QWidget* parent)
    : QWidget(parent), editor_(editor), video_(video) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The section gets a function rather than ready rows, since its controls go away on folding.
    // videoRows() and aiRows() must therefore be able to run again and replace the stored
    // pointers.
    column->addWidget(new InspectorSection(QStringLiteral("Video"), false, [this] { return videoRows(); }));
    column->addWidget(new InspectorSection(QStringLiteral("AI"), false, [this] { return aiRows(); }));
    column->addWidget(new MixSection(editor_));
    connect(&editor_, &Editor::projectChanged, this, &VideoInspector::refresh);
}

VideoInspector::~VideoInspector() {
    // The title field goes first: a window closing in QWidget's destructor would take the focus
    // from it and run its commit on this inspector, which is gone by then.
    delete title_;
}

// The pointer leads into the project's own list, so use it at once and do not store it. It is null
// when no video has this id, which callers have to check.
const Video* VideoInspector::video() const {
    const auto& videos = editor_.project().videos;
    const auto found = std::ranges::find(videos, video_, &Video::id);
    return found == videos.end() ? nullptr : &*found;
}

std::unique_ptr<QWidget> VideoInspector::videoRows() {
    auto rows = std::make_unique<QWidget>();
    QFormLayout* form = inspectorForm(*rows);
    title_ = new QLineEdit;
    committing(*title_, [this] { commitTitle(); });
    aspect_ = new QComboBox;
    for (Video::Aspect aspect : aspects) aspect_->addItem(aspectLabel(aspect));
    // Qt sends activated for a choice by the user and not for setCurrentIndex(), so refresh() can
    // set the box without calling setAspect() in turn.
    connect(aspect_, &QComboBox::activated, this, [this](int index) {
        // Items were added in the order of aspects, so the row number is also the index there. The
        // lower bound keeps a -1 from turning into a huge unsigned index.
        if (index >= 0 && index < static_cast<int>(aspects.size())) editor_.setAspect(aspects[static_cast<std::size_t>(index)]);
    });
    length_ = formValue(QString());
    cuts_ = formValue(QString());
    form->addRow(secondaryText(QStringLiteral("Title")), title_);
    form->addRow(secondaryText(QStringLiteral("Aspect")), aspect_);
    form->addRow(secondaryText(QStringLiteral("Length")), length_);
    form->addRow(secondaryText(QStringLiteral("Cuts")), cuts_);
    // The field is filled anew when the section comes on screen.
    shownTitle_.reset();
    // With shownTitle_ empty the comparison in refresh() is unequal even for an empty stored
    // title, so the new field is filled.
    refresh();
    return rows;
}

std::unique_ptr<QWidget> VideoInspector::aiRows() {
    auto rows = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(rows.get());
    column->setContentsMargins(12, 4, 12, 8);
    column->setSpacing(4);
    // The index ties a row to its place in videoKits and in runs_. The header gives runs_ two
    // entries, so a third kit needs room there as well.
    for (std::size_t index = 0; index < videoKits.size(); ++index) {
        const KitId id = videoKits[index];
        const Kit& kit = Toolkit::kit(id);
        const QString name = QString::fromStdString(kit.name);
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* run = new QPushButton(SymbolIcons::icon(u"sparkles", 14, Theme::text()), name + u'…');
        run->setToolTip(QString::fromStdString(kit.does) + QStringLiteral(" It says what it costs first."));
        connect(run, &QPushButton::clicked, this, [this, id] {
            // Whatever is not the look kit runs as sound, so a further kit in videoKits needs a
            // branch of its own here.
            if (id == KitId::look) editor_.lookByAI();
            else editor_.soundByAI();
        });
        auto* copy = new QPushButton(SymbolIcons::icon(u"doc.on.doc", 14, Theme::text()), QString());
        copy->setToolTip(QStringLiteral("Copy Prompt for “%1”").arg(name));
        connect(copy, &QPushButton::clicked, this, [this, id] {
            // Looked up at the click, not when the button was made, as the video may have changed
            // or gone since.
            if (const Video* shown = video()) editor_.copyPrompt(id, shown->tag());
        });
        QLabel* said = themedText(QString(), Theme::tertiary(), Theme::small());
        said->setWordWrap(false);
        runs_[index] = said;
        row->addWidget(run);
        row->addWidget(copy);
        row->addSpacing(4);
        row->addStretch(1);
        row->addWidget(said);
        column->addLayout(row);
    }
    refresh();
    return rows;
}

void VideoInspector::commitTitle() {
    // The guarded pointer is null once the section's rows are gone, and then there is no text to
    // commit.
    if (!title_) return;
    // A title too long to lay out shows only its start, which stands for the whole until edited.
    if (shownField_ && shownField_->untouchedCut(title_->text())) return;
    editor_.rename(video_, title_->text().toStdString());
    // What was kept of the text (trimmed, or nothing for a blank one) shows at once.
    shownTitle_.reset();
    // Without the reset above, a blanked field would stay blank if the stored title remained
    // "Trip": refresh() would find "Trip" equal to what it last showed and skip the field.
    refresh();
}

// Either section may be missing, so its controls are tested first; title_ answers for aspect_,
// length_ and cuts_ too, since videoRows() makes the four together. When the video is gone the
// rows keep their last values.
void VideoInspector::refresh() {
    const Video* shown = video();
    if (!shown) return;
    if (title_) {
        // Typed text survives other changes; a changed stored title replaces it.
        if (shownTitle_ != shown->title) {
            // Kept beside the field so that commitTitle() can tell an untouched cut title from an
            // edited one.
            shownField_ = ShapedText::Editable(shown->title);
            title_->setText(shownField_->shown());
            shownTitle_ = shown->title;
        }
        const auto aspect = std::ranges::find(aspects, shown->aspect);
        aspect_->setCurrentIndex(static_cast<int>(aspect - aspects.begin()));
        length_->setText(lengthText(shown->length()));
        cuts_->setText(QString::number(shown->cuts.size()));
    }
    for (std::size_t index = 0; index < videoKits.size(); ++index) {
        QLabel* said = runs_[index];
        if (!said) continue;
        const auto run = shown->lastRun(videoKits[index]);
        said->setText(run ? QString::fromStdString(run->said(videoKits[index])) : QString());
        said->setVisible(run.has_value());
    }
}

}  // namespace tarvi
