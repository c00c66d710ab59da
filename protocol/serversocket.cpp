#include "serversocket.h"
