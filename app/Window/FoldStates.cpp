/*
 * Keeps whether a titled part is folded behind a pair of functions, one to read and one to write,
 * so folded() and setFolded() work the same over any store.
 */
#include "app/Window/FoldStates.h"

#include <QtGlobal>

#include "platform/system/Defaults.h"
#include "platform/system/UserError.h"

namespace tarvi {

FoldStates::FoldStates(Store store, QObject* parent) : QObject(parent), store_(std::move(store)) {}

FoldStates& FoldStates::shared() {
    static FoldStates states(storeIn(Defaults::shared()));
    return states;
}

FoldStates::Store FoldStates::storeIn(Defaults& defaults) {
    // Both functions hold the defaults by reference, so these must outlive the store.
    return {[&defaults](const std::string& key) { return defaults.boolean(key); },
            [&defaults](const std::string& key, bool value) {
                // A state that cannot be kept still applies for this run; folding must not fail.
                try {
                    defaults.set(key, value);
                } catch (const UserError& error) {
                    qWarning("The fold state %s could not be kept: %s", key.c_str(), error.what());
                }
            }};
}

// The title is the whole identity: "Notes" is kept as "folded.Notes", and two parts with the same
// title share one state.
std::string FoldStates::keyFor(const QString& title) { return "folded." + title.toStdString(); }

bool FoldStates::folded(const QString& title, bool initial) const {
    return store_.read(keyFor(title)).value_or(initial);
}

void FoldStates::setFolded(const QString& title, bool folded) {
    // Written before the signal, so a listener that reads the store finds the write already made.
    store_.write(keyFor(title), folded);
    emit changed(title, folded);
}

}  // namespace tarvi
