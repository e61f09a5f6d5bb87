/*
 * Keeps the registered main window in one pointer, which a host being destroyed clears.
 */
#include "document/DocumentHost.h"

namespace {
DocumentHost* g_host = nullptr;
}

DocumentHost::~DocumentHost() {
  if (g_host == this) g_host = nullptr;
}

DocumentHost* MainHost() { return g_host; }
void MainHost(DocumentHost* host) { g_host = host; }
