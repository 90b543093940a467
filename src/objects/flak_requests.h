#pragma once
// The one queue of fire requests the level posts and the flak bricks serve, oldest first. It lives for
// the whole run; the level empties it when it is cleared.
#include <deque>

#include "core/vec.h"

struct cFlakRequest
{
    int kind = 2;      // fire a shell: the only kind posted
    int bonusKind = 0; // always 0
    int targetId = 0;  // 0: aim at the target position
    vec3 targetPos;
    int flakId = 0; // the flak addressed; 0 lets any idle flak take it
};

// New requests are dropped while the queue holds more than this many.
constexpr size_t c_nFlakRequestsMax = 500;

// Appends {fire, no bonus, target, (0, 0, 0), flak} unless the queue is full.
void PostFlakRequest(int targetId, int flakId);
void ClearFlakRequestQueue();
// The queue itself, for the flaks that take requests from it.
std::deque<cFlakRequest>& GetFlakRequests();
