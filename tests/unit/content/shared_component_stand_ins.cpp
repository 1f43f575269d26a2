// The shared controllers' hooks this binary needs until their own files land (see the header).
#include "support/shared_component_stand_ins.h"
