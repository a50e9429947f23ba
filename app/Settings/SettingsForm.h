#pragma once

#include <QColor>
#include <QFont>
#include <QScrollArea>

#include <string_view>

class QLabel;
class QVBoxLayout;

namespace tarvi {

class FormSection;

// A settings pane's grouped form: titled sections, each a rounded panel of rows with their
// labels on the left and their controls on the right, hairlines between them. The rows scroll
// when the pane's fixed frame cannot show them all. Main thread only.
class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A form that fills `pane`, which it fixes at `size`.
    static SettingsForm* filling(QWidget& pane, QSize size);

    // A new section at the end, under its header (none when empty).
    FormSection* addSection(const QString& header = {});
    // The section, which the form takes, at the end under its header.
    void addSection(const QString& header, FormSection* section);

    // The texts of a form: rows, the smaller callout lines, and the colours that mark success and
    // warnings.
    static const QFont& rowFont();
    static const QFont& callout();
    static const QColor& good();
    static const QColor& warning();

    // A label of one text in the font and colour.
    static QLabel* label(const QString& text, const QFont& font, const QColor& colour);
    // Program text (UTF-8) as the widgets show it.
    static QString shown(std::string_view text);

private:
    QVBoxLayout* column_;
};

// One section of a SettingsForm. Rows are widgets of their own, so that a row can be hidden and
// shown as the pane's state changes; the hairlines run only between visible rows.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);

    // How a row's content takes the room beside its label.
    enum class Span { trailing, fill };

    // A row: `label` on the left (none when empty), `content` at the right end or filling the
    // rest. The help text is the row's tooltip. Returns the row, owned by the section.
    QWidget* addRow(const QString& label, QWidget* content, const QString& help = {}, Span span = Span::trailing);
    // A row whose content spans the whole width.
    QWidget* addWide(QWidget* content, const QString& help = {});
    // Takes every row away (they are deleted once the events in hand are handled).
    void clearRows();
    // The label of a row made by addRow.
    static QLabel* labelOf(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

}  // namespace tarvi
