/*
 * Keeps the run's single queue of fire requests in a function's local static, so it is built on
 * first use, whichever caller comes first.
 */
#include "objects/flak_requests.h"

std::deque<cFlakRequest>& GetFlakRequests()
{
    static std::deque<cFlakRequest> s_Requests;
    return s_Requests;
}

void PostFlakRequest(int targetId, int flakId)
{
    std::deque<cFlakRequest>& requests = GetFlakRequests();
    if (requests.size() > c_nFlakRequestsMax) return;
    cFlakRequest request;
    request.targetId = targetId;
    request.flakId = flakId;
    requests.push_back(request);
}

void ClearFlakRequestQueue()
{
    GetFlakRequests().clear();
}
