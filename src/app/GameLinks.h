// Puts the application's links in place: the UI manager's and the services
// facade's seams both ways, the controller's dialogs and services, and the
// user data store's seam. Run at launch (and by tests that need the whole game).
#pragma once

namespace pw {

void installGameLinks();

} // namespace pw
