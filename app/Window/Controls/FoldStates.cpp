#include "app/Window/Controls/FoldStates.h"

#include "app/Editor/Preferences.h"

namespace tarvi {

FoldStates::FoldStates(Store store, QObject* parent) : QObject(parent), store_(std::move(store)) {}

FoldStates& FoldStates::shared() {
    static FoldStates states(storeIn(Preferences::shared()));
    return states;
}

FoldStates::Store FoldStates::storeIn(Preferences& preferences) {
    // A state that cannot be written to the file still applies for this run: the preferences
    // keep it in memory.
    return {[&preferences](const std::string& key) { return preferences.boolean(key); },
            [&preferences](const std::string& key, bool value) { preferences.set(key, value); }};
}

std::string FoldStates::keyFor(const QString& title) { return "folded." + title.toStdString(); }

bool FoldStates::folded(const QString& title, bool initial) const {
    return store_.read(keyFor(title)).value_or(initial);
}

void FoldStates::setFolded(const QString& title, bool folded) {
    store_.write(keyFor(title), folded);
    emit changed(title, folded);
}

}  // namespace tarvi
