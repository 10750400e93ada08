// libcurl's process-wide initialisation, done once, safely from any thread.
#pragma once

// True when libcurl is ready for use.
bool curl_global_once();
