#include "sendqueue.h"
