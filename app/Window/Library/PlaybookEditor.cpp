/*
 * Lets the user edit a playbook as text, see a frame of it over the open video and save it to the
 * library. Checking, drawing and saving all start with checked(), which turns the text into a
 * Playbook or shows why it can't. Drawing gathers its input on the main thread, renders on a
 * worker and hands the picture back, where only the newest draw counts. Saving writes the book,
 * tells the library's listeners and closes the sheet; a failure leaves it open with the reason
 * shown.
 */
#include "app/Window/Library/PlaybookEditor.h"

#include <exception>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Handback.h"
#include "app/Editor/LibraryNews.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/Headline.h"
#include "app/Window/Controls/TabKeepingEdit.h"
#include "app/Window/Library/PlaybookPreview.h"
#include "app/Window/Theme.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/CaptionCache.h"
#include "core/Render/Plan.h"
#include "core/Render/Stills.h"
#include "core/Render/VideoTime.h"
#include "platform/system/Bytes.h"

namespace tarvi {

namespace {

constexpr int kPreviewWidth = 240;
constexpr int kPreviewHeight = 427;
// The preview shows the moment this long after the playhead.
constexpr double kPreviewAhead = 0.4;

constexpr const char* kTemplate =
    R"({"name": "Untitled", "length": 2, "layers": [{"text": "Hello", "style": "bold", "size": 120, "in": "pop", "out": "fade"}]})";

// A black box showing a picture fitted into it.
class PreviewBox : public QWidget {
public:
    explicit PreviewBox(const QImage& picture) : picture_(picture) { setFixedSize(kPreviewWidth, kPreviewHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (picture_.isNull()) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 1920 by 1080 picture fits as 240 by 135 and sits 146 down, between black bars.
        const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                          picture_);
    }

private:
    // A reference to the editor's own picture, so a new one shows after a plain update(). The
    // picture has to outlive the box's last paint.
    const QImage& picture_;
};

// What one draw needs, taken on the main thread: the preview video at the moment to draw, and the
// edited playbook placed as its one overlay.
struct Drawing {
    PlaybookPreview::Scene scene;
    Book book;
    Overlay overlay;
};

// The frame of the drawing, or none when the renderer failed (the old picture then stays).
std::optional<QImage> drawn(const Drawing& drawing) {
    const PlaybookPreview::Scene& scene = drawing.scene;
    try {
        Plan plan(scene.video, scene.project, scene.fonts, scene.package);
        // The overlay is placed by hand from the book being edited, so the picture shows the
        // sheet's text and not a saved version. The assignment replaces whatever overlays the plan
        // had; without a start time the plan stays as it was built.
        if (const auto start = VideoTime::onVideo(drawing.overlay.source, drawing.overlay.at, scene.video.cuts)) {
            PlacedOverlay placed(*start, *start + drawing.overlay.length, drawing.overlay, drawing.book,
                                 drawing.book.values(std::nullopt));
            plan.overlays = {std::move(placed)};
        }
        // Made anew for each draw, so draws running side by side on workers share no captions.
        CaptionCache captions;
        const graphics::Image frame =
            Stills::frame(scene.video, scene.project, scene.missing, scene.fonts, scene.package, scene.time, &plan, captions);
        return PlaybookPreview::picture(frame, kPreviewWidth);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Decoded once, on first use. Should decoding fail, a playbook with just a name is used, so the
// sheet can still open.
const Playbook& PlaybookEditor::blank() {
    static const Playbook made = [] {
        try {
            return Playbook::decode(bytesOf(kTemplate));
        } catch (const std::exception&) {
            Playbook bare;
            bare.name = "Untitled";
            return bare;
        }
    }();
    return made;
}

PlaybookEditor::PlaybookEditor(Editor& editor, std::optional<Book> book, CloseSheet close, QWidget* parent)
    : QWidget(parent), editor_(editor), book_(std::move(book)), close_(std::move(close)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(10);

    ElidedLabel* title = headline(book_ ? QStringLiteral("Edit “%1”").arg(QString::fromStdString(book_->playbook.name))
                                        : QStringLiteral("New Playbook"));
    title->setObjectName(QStringLiteral("Title"));
    stack->addWidget(title);
    // The sheet that holds it takes this for its title bar, as the other sheets name theirs.
    setWindowTitle(title->text());

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    text_ = new TabKeepingEdit;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    text_->setFont(mono);
    text_->setMinimumSize(520, 460);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; }").arg(Theme::tertiary().name(QColor::HexArgb)));
    row->addWidget(text_, 1, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    preview_ = new PreviewBox(picture_);
    column->addWidget(preview_, 0, Qt::AlignHCenter);
    auto* drawButton = new QPushButton(QStringLiteral("Draw at Playhead"));
    // In a dialog, a focused button with auto-default takes over Enter. Turning it off here and on
    // Check and Cancel leaves Enter to Save to Library.
    drawButton->setAutoDefault(false);
    column->addWidget(drawButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    row->addLayout(column);
    stack->addLayout(row, 1);

    feedback_ = new QLabel;
    feedback_->setTextFormat(Qt::PlainText);
    feedback_->setWordWrap(true);
    feedback_->setObjectName(QStringLiteral("Feedback"));
    stack->addWidget(feedback_);

    auto* buttons = new QHBoxLayout;
    auto* checkButton = new QPushButton(QStringLiteral("Check"));
    checkButton->setAutoDefault(false);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setAutoDefault(false);
    cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    auto* saveButton = new QPushButton(QStringLiteral("Save to Library"));
    saveButton->setDefault(true);
    buttons->addWidget(checkButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    stack->addLayout(buttons);

    connect(checkButton, &QPushButton::clicked, this, &PlaybookEditor::check);
    connect(drawButton, &QPushButton::clicked, this, &PlaybookEditor::draw);
    connect(cancelButton, &QPushButton::clicked, this, [this] { close_(); });
    connect(saveButton, &QPushButton::clicked, this, &PlaybookEditor::save);

    const Bytes encoded = Playbooks::encoded(book_ ? book_->playbook : blank());
    const QByteArray raw(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    const QString shown = QString::fromUtf8(raw);
    // Bytes that aren't valid UTF-8 turn into replacement characters in a QString, so encoding it
    // again gives other bytes. The comparison catches that and leaves the text empty instead of
    // showing a garbled playbook.
    text_->setPlainText(shown.toUtf8() == raw ? shown : QString());
    // Comes last, as it reads the text field and may write to the feedback line.
    draw();
}

QString PlaybookEditor::text() const { return text_->toPlainText(); }

void PlaybookEditor::setProblem(QString problem) {
    problem_ = std::move(problem);
    feedback_->setText(problem_);
    // The colour follows the wording: a message that starts with "Saved" gets the secondary
    // colour, any other red. Rewording the message in save() can therefore change its colour.
    const QColor colour = problem_.startsWith(QStringLiteral("Saved")) ? Theme::secondary() : QColor(255, 69, 58);
    feedback_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
}

void PlaybookEditor::setPicture(QImage picture) {
    picture_ = std::move(picture);
    preview_->update();
}

// Both steps read the same bytes and report failure by throwing, so one handler covers them. On
// success the feedback line is left as it was.
std::optional<Playbook> PlaybookEditor::checked() {
    const Bytes data = bytesOf(text_->toPlainText().toStdString());
    try {
        Playbook::check(data, book_ ? book_->folder : std::nullopt);
        return Playbook::decode(data);
    } catch (const std::exception& error) {
        setProblem(QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

void PlaybookEditor::check() {
    if (checked()) setProblem(QStringLiteral("It checks out."));
}

void PlaybookEditor::draw() {
    // The text is checked before the video is looked at, so mistakes are reported even with no
    // video open. Each early return below keeps the last picture.
    std::optional<Playbook> playbook = checked();
    const Video* open = editor_.video();
    if (!playbook || !open) return;
    // The overlay refers to its playbook by id, and a new playbook may have none yet.
    if (!playbook->id) playbook->id = "draft";
    const double playhead = editor_.playback().time();
    // Finds the cut under the playhead and the moment within it, since the overlay is anchored to
    // a source and a time there, not to the video's own time.
    const auto where = VideoTime::locate(playhead, open->cuts);
    if (!where) return;

    // The video is a copy, so changing its look below leaves the project alone. With the playhead
    // at 10 s the frame drawn is that of 10.4 s, when the overlay has already been running for a
    // moment.
    Drawing drawing{
        .scene =
            {
                .video = *open,
                .project = editor_.project(),
                .missing = editor_.missing(),
                .package = editor_.package(),
                .fonts = editor_.captionFonts(),
                .time = playhead + kPreviewAhead,
            },
        .book = Book{*playbook, book_ ? book_->folder : std::nullopt},
        .overlay = {},
    };
    drawing.overlay.playbook = *playbook->id;
    drawing.overlay.version = playbook->version.value_or(1);
    drawing.overlay.source = open->cuts[where->cut].source;
    drawing.overlay.at = where->at;
    drawing.overlay.length = playbook->naturalLength();
    Look look = open->look.value_or(Look{});
    look.overlays = {drawing.overlay};
    drawing.scene.video.look = std::move(look);

    // If draw 1 finishes after draw 2 has begun, 1 no longer equals draws_ and its picture is
    // dropped. A call that returned early above takes no number, so a draw already running still
    // lands.
    const std::uint64_t draw = ++draws_;
    QFuture<std::optional<QImage>> picturing = Workers::run([drawing = std::move(drawing)] { return drawn(drawing); });
    Handback::whenDone(*this, picturing, [this, draw](std::optional<QImage> picture) {
        // Only the newest draw shows; a closed sheet takes nothing.
        if (draw == draws_ && picture) setPicture(std::move(*picture));
    });
}

void PlaybookEditor::save() {
    std::optional<Playbook> playbook = checked();
    if (!playbook) return;
    // The opened book's id wins over one typed into the text, so an edit stays with its own
    // playbook.
    if (book_) playbook->id = book_->id();
    try {
        const Book saved = Playbooks::write(*playbook, {}, "Tarvi");
        // Listeners such as the card pages read the library again, so this must follow the write.
        LibraryNews::shared().tell();
        setProblem(QStringLiteral("Saved as version %1.").arg(saved.version()));
        close_();
    } catch (const std::exception& error) {
        setProblem(QString::fromStdString(error.what()));
    }
}

}  // namespace tarvi
