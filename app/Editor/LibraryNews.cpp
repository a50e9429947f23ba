/*
 * Builds the shared sender as a function-local static, so simultaneous first calls construct one
 * object.
 */
#include "app/Editor/LibraryNews.h"

namespace tarvi {

LibraryNews& LibraryNews::shared() {
    static LibraryNews news;
    return news;
}

}  // namespace tarvi
