-- One request as the desktop program sends it: METHOD and BODY come from the environment
-- (a POST body such as "gid=5", or GET for the static-file anchor). Answers that are not a
-- success (an HTTP error, or for a service request a body outside the grammar) are counted
-- per thread and reported at the end, so that a fast error is never taken for a result.
wrk.method = os.getenv("METHOD") or "POST"
if wrk.method == "POST" then
  wrk.body = os.getenv("BODY")
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end
wrk.headers["User-Agent"] = "TolvMirkPanuz"

local threads = {}
function setup(thread)
  table.insert(threads, thread)
end

local post = wrk.method == "POST"
bad = 0
function response(status, headers, body)
  if status ~= 200 or (post and string.sub(body, 1, 1) ~= "$") then bad = bad + 1 end
end

function done(summary, latency, requests)
  local failed = 0
  for _, t in ipairs(threads) do failed = failed + t:get("bad") end
  io.write(string.format("RESULT %.0f %.2f %.2f %d\n", summary.requests / (summary.duration / 1e6),
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000, failed))
end
