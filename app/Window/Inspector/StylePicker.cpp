/*
 * Shows the caption style in force as a clickable row and, once unfolded, places a gallery of the
 * offered styles below it. The choices are worked out afresh from the editor's project and the
 * presets handed in, so the row and the gallery read the same list. A new scope, new presets or
 * another caption at the playhead lead to refresh(), which renews the kept sample before the
 * gallery and the row use it. A pick in the gallery goes through pick() to the editor, and the
 * picker shows the outcome at its next refresh.
 */
#include "app/Window/Inspector/StylePicker.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/CaptionSwatch.h"
#include "app/Window/Inspector/StyleGallery.h"
#include "app/Window/Theme.h"
#include "core/Render/CaptionCue.h"

namespace tarvi {
namespace {

constexpr const char* kOpenKey = "captionStyles.open";
constexpr const char* kNoCaption = "Captions";
// Counted in graphemes by characters(), not in QChars.
constexpr qsizetype kSampleLength = 11;
// The height is also the fixed height of the header row, so the swatch fills it from top to
// bottom.
constexpr QSizeF kSwatchSize{96, 26};

// Counts what a reader sees as characters: an e followed by a combining accent is two QChars but
// counts as 1. An empty text gives 0, because the finder has no boundary to move to.
qsizetype characters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

// The header row: the current style's swatch and name and the fold chevron, one button.
class StyleHeader : public QAbstractButton {
public:
    explicit StyleHeader(const StylePicker& picker, const Editor& editor) : picker_(picker), editor_(editor) {
        setFixedHeight(static_cast<int>(kSwatchSize.height()));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Worked out at each paint rather than kept, so a plain update() is enough to show a newly
        // chosen style.
        const StylePicker::Choice current = picker_.current();
        const QRectF swatch(QPointF(0, 0), kSwatchSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::raised());
        painter.drawRoundedRect(swatch, 4, 4);
        CaptionSwatch::paint(painter, swatch, current.style, picker_.shownSample(), editor_.captionFonts());
        const double chevron = 10;
        // Leaves 6 pixels on either side of the name. In a row 300 wide the swatch ends at 96, the
        // name runs from 102 to 284 and the chevron from 290 to 300.
        const QRectF name(swatch.right() + 6, 0, width() - swatch.right() - 12 - chevron, height());
        painter.setFont(Theme::font());
        painter.setPen(Theme::text());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(QString::fromStdString(current.name), Qt::ElideRight,
                                                          static_cast<int>(name.width())));
        // The origin moves to the chevron's centre, so the rotation turns it in place: down while
        // open, to the right while folded.
        painter.translate(width() - chevron / 2, height() / 2.0);
        if (!picker_.open()) painter.rotate(-90);
        SymbolIcons::paint(painter, QRectF(-chevron / 2, -chevron / 2, chevron, chevron), 8, u"chevron.down",
                           Theme::secondary());
    }

private:
    const StylePicker& picker_;
    const Editor& editor_;
};

}  // namespace

// The header is made before refresh(), which updates it, and refresh() runs before setOpen(),
// which hands the sample to a new gallery. With a stored fold of false, setOpen() returns at once,
// so showFold() is called here to give the header its first tooltip.
StylePicker::StylePicker(Editor& editor, const Uuid& video, bool whole, std::vector<CaptionStyle> presets,
                         QWidget* parent)
    : QWidget(parent), editor_(editor), video_(video), whole_(whole), presets_(std::move(presets)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    auto* header = new StyleHeader(*this, editor_);
    header_ = header;
    connect(header, &QAbstractButton::clicked, this, [this] { setOpen(!open()); });
    column->addWidget(header_);
    // Playback time changes far more often than the sample's words, so the gallery and header are
    // renewed only when the words differ.
    connect(&editor_.playback(), &Playback::timeChanged, this, [this] {
        if (sample() != sample_) refresh();
    });
    refresh();
    setOpen(Preferences::shared().boolean(kOpenKey).value_or(false));
    showFold();
}

void StylePicker::setScope(bool whole, std::vector<CaptionStyle> presets) {
    whole_ = whole;
    presets_ = std::move(presets);
    refresh();
}

// Looked up by id at each call, since the pointer leads into the project's own list and is not to
// be kept across a change. Null once the video is no longer in the project.
const Video* StylePicker::video() const {
    for (const Video& video : editor_.project().videos)
        if (video.id == video_) return &video;
    return nullptr;
}

// For a single video the list opens with an entry of empty id that stands for having no style of
// its own; the presets follow in the order given.
std::vector<StylePicker::Choice> StylePicker::choices() const {
    const Project& project = editor_.project();
    std::vector<Choice> choices;
    if (!whole_) {
        // A blank video has no look, so this asks for the project's style. Only the aspect is
        // taken from the real video; without one the default aspect stays.
        Video unstyled;
        if (const Video* shown = video()) unstyled.aspect = shown->aspect;
        choices.push_back({"", "As the Project", project.captionStyleFor(unstyled)});
    }
    const auto& builtIn = CaptionStyle::builtIn();
    for (const CaptionStyle& preset : presets_) {
        const bool saved = std::ranges::find(project.styles, preset.id, &CaptionStyle::id) != project.styles.end();
        // Compares the whole style, not just its id: a library style that replaces a built-in one
        // under the same id differs from it, and so is resolved over its base unless the project
        // has saved that id.
        const bool isBuiltIn = std::ranges::find(builtIn, preset) != builtIn.end();
        // A library style the project does not hold is resolved over its base here.
        CaptionStyle style = saved || isBuiltIn ? project.preset(preset.id) : preset.over(project.preset(preset.base));
        choices.push_back({preset.id.value_or(""), preset.name.value_or(preset.id.value_or("")), std::move(style)});
    }
    return choices;
}

// Gives the base of the style in force. For a single video, an empty result covers a missing
// video, no own caption style and an own style without a base, and it matches the "As the Project"
// entry.
std::string StylePicker::chosen() const {
    if (whole_) {
        const auto& style = editor_.project().captionStyle;
        return style && style->base ? *style->base : *CaptionStyle::pop().id;
    }
    const Video* shown = video();
    if (!shown || !shown->look || !shown->look->captions.style) return "";
    return shown->look->captions.style->base.value_or("");
}

// Falling back to the first choice needs a list that is not empty. A single video always has its
// project entry; the project scope depends on at least one preset.
StylePicker::Choice StylePicker::current() const {
    const std::vector<Choice> all = choices();
    const std::string id = chosen();
    const auto found = std::ranges::find(all, id, &Choice::id);
    return found != all.end() ? *found : all.front();
}

std::string StylePicker::sample() const {
    const Video* shown = video();
    if (!shown) return kNoCaption;
    std::vector<CaptionCue> cues = CaptionCue::cues(*shown, editor_.project());
    std::erase_if(cues, [](const CaptionCue& cue) { return cue.hidden; });
    const double moment = CaptionCue::shown(editor_.playback().time(), cues).value_or(0);
    // The end is exclusive, so where one cue ends at 2.0 and the next starts at 2.0, the moment
    // 2.0 belongs to the second.
    const auto cue = std::ranges::find_if(cues, [moment](const CaptionCue& each) {
        return each.start <= moment && moment < each.end;
    });
    return sampleOf(cue == cues.end() ? kNoCaption : cue->text);
}

// "The photographer ran" gives "The ran": 3 + 12 is over 11 and is passed over, then 3 + 1 + 3
// fits. The first word is taken whatever its length.
std::string StylePicker::sampleOf(const std::string& text) {
    const QStringList words = QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts);
    QString sample = words.isEmpty() ? QString::fromUtf8(kNoCaption) : words.front();
    qsizetype length = characters(sample);
    for (qsizetype index = 1; index < words.size(); ++index) {
        const qsizetype word = characters(words[index]);
        // Goes on instead of stopping, since a later, shorter word may still fit. The joining
        // space is left out of this test but is added to the length afterwards.
        if (length + word > kSampleLength) continue;
        sample += u' ' + words[index];
        length += 1 + word;
    }
    return sample.toStdString();
}

// Being open means having a gallery, so a repeated call returns before it can build a second one
// or write the preference again. On folding, gallery_ is cleared before the widget is deleted, so
// open() is already false by then.
void StylePicker::setOpen(bool open) {
    if (open == this->open()) return;
    Preferences::shared().set(kOpenKey, open);
    if (open) {
        gallery_ = new StyleGallery(editor_, video_, choices(), chosen(), sample_, [this](const std::string& id) { pick(id); });
        layout()->addWidget(gallery_);
        connect(gallery_, &StyleGallery::highlightMoved, this, &StylePicker::reveal);
        // Keyboard focus leaving the gallery goes back to the row it unfolded from.
        connect(gallery_, &StyleGallery::left, this, [this] { header_->setFocus(Qt::OtherFocusReason); });
    } else {
        // Folding ends the gallery with its pictures; unfolding draws them anew.
        const std::unique_ptr<QWidget> folded(std::exchange(gallery_, nullptr));
    }
    showFold();
}

void StylePicker::reveal(const QRect& area) {
    // The gallery has no scroll area of its own: the one its tab scrolls in as a whole brings the
    // area into view, only as far as it must.
    for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(outer);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(gallery_)) continue;
        // mapTo() needs an ancestor as its target, which the test above has made sure of.
        const QPoint centre = gallery_->mapTo(scroll->widget(), area.center());
        // Half the size as margin on each side covers the area: 60 high around y 500 asks for 470
        // to 530.
        scroll->ensureVisible(centre.x(), centre.y(), area.width() / 2, area.height() / 2);
        return;
    }
}

void StylePicker::showFold() {
    header_->setToolTip(open() ? QStringLiteral("Fold the styles away")
                               : QStringLiteral("Every style, drawn on this video at the playhead"));
    header_->update();
}

// An empty id, or one that is not among the presets, passes no style on. Otherwise the preset goes
// to the editor as it was offered, not in the resolved form that choices() draws.
void StylePicker::pick(const std::string& id) {
    std::optional<CaptionStyle> style;
    if (!id.empty()) {
        // Ids are optional in a style, so the id is wrapped to compare with them; a preset without
        // an id never matches.
        const auto preset = std::ranges::find(presets_, std::optional(id), &CaptionStyle::id);
        if (preset != presets_.end()) style = *preset;
    }
    editor_.pickCaptionPreset(style, whole_);
}

void StylePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::faded(Theme::line(), 0.6));
}

// The sample comes first, as both the gallery and the header's painting read it.
void StylePicker::refresh() {
    sample_ = sample();
    if (gallery_) gallery_->setChoices(choices(), chosen(), sample_);
    header_->update();
}

}  // namespace tarvi
