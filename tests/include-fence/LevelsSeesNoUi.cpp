// Must not compile: game/levels sits below game/ui, so the UI's headers are not on its include path.
#include "game/ui/DialogManager.hpp"
