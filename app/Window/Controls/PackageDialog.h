#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QString>

class QMessageBox;

namespace tarvi {

// The toolkit's own file dialog with project packages shown and handled as documents, which the
// desktop's file dialogs do not know: a package is listed with a document's icon and is never
// entered. Opening, a double click on a package or the accept button with it picked opens it;
// other folders are entered, also when their path is typed. Creating, a package picked puts its
// name in the name field, and a name that is already taken asks whether to replace it; its
// button says "Create" throughout. The
// dialog runs non-native, so that these rules hold. Main thread only.
class PackageDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Purpose { open, create };

    PackageDialog(Purpose purpose, const QString& title, QWidget* parent = nullptr);
    ~PackageDialog() override;

    // Whether the path is a project package: a folder named "*.tvproj".
    static bool isPackage(const QFileInfo& item);
    // The package chosen, once the dialog was accepted.
    const QString& chosen() const { return chosen_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A package the person picked in the list: opened, or named in the field.
    void pickPackage(const QString& package);
    void entered(const QString& folder);
    void take(const QString& package);
    void askToReplace(const QString& package);

    Purpose purpose_;
    QString chosen_;
    // The name field's list of completions, and the question whether to replace a package while
    // it is asked.
    QPointer<QWidget> completions_;
    QPointer<QMessageBox> asking_;
    class Icons;
    std::unique_ptr<Icons> icons_;
};

}  // namespace tarvi
