#pragma once

namespace app {
struct Folders;
}

namespace help {

// Opens the help file with the desktop; says so when it is missing.
void open(const app::Folders &folders);

} // namespace help
