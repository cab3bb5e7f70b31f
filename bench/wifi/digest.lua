-- wrk script: every request GETs the path with HTTP Digest credentials
-- (MD5, qop auth), its nonce taken from the server's 401 and its count
-- counted up per request; a stale nonce is replaced by the next challenge.
-- ZV_WIFI_USER, ZV_WIFI_PASSWORD and ZV_WIFI_PATH name the credentials
-- and the document.
local bit = require("bit")
local band, bor, bxor, bnot, rshift, rol, tobit = bit.band, bit.bor, bit.bxor, bit.bnot, bit.rshift, bit.rol, bit.tobit

local K, S = {}, {}
for i = 0, 63 do
  K[i] = tobit(math.floor(math.abs(math.sin(i + 1)) * 4294967296))
end
local shifts = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } }
for i = 0, 63 do
  S[i] = shifts[math.floor(i / 16) + 1][i % 4 + 1]
end

local function md5(text)
  local length = #text
  local bits = length * 8
  local tail = ""
  for i = 0, 7 do
    tail = tail .. string.char(math.floor(bits / 2 ^ (8 * i)) % 256)
  end
  text = text .. "\128" .. string.rep("\0", (55 - length) % 64) .. tail
  local a0, b0, c0, d0 = tobit(0x67452301), tobit(0xefcdab89), tobit(0x98badcfe), tobit(0x10325476)
  local M = {}
  for chunk = 1, #text, 64 do
    for j = 0, 15 do
      local p = chunk + 4 * j
      local b1, b2, b3, b4 = text:byte(p, p + 3)
      M[j] = tobit(b1 + b2 * 256 + b3 * 65536 + b4 * 16777216)
    end
    local A, B, C, D = a0, b0, c0, d0
    for i = 0, 63 do
      local F, g
      if i < 16 then
        F, g = bor(band(B, C), band(bnot(B), D)), i
      elseif i < 32 then
        F, g = bor(band(D, B), band(bnot(D), C)), (5 * i + 1) % 16
      elseif i < 48 then
        F, g = bxor(B, C, D), (3 * i + 5) % 16
      else
        F, g = bxor(C, bor(B, bnot(D))), (7 * i) % 16
      end
      F = tobit(F + A + K[i] + M[g])
      A, D, C = D, C, B
      B = tobit(B + rol(F, S[i]))
    end
    a0, b0, c0, d0 = tobit(a0 + A), tobit(b0 + B), tobit(c0 + C), tobit(d0 + D)
  end
  local hex = {}
  for _, w in ipairs({ a0, b0, c0, d0 }) do
    for k = 0, 3 do
      hex[#hex + 1] = string.format("%02x", band(rshift(w, 8 * k), 255))
    end
  end
  return table.concat(hex)
end

local user = os.getenv("ZV_WIFI_USER") or "bench"
local password = os.getenv("ZV_WIFI_PASSWORD") or "bench"
local path = os.getenv("ZV_WIFI_PATH") or "/"
local ha1 = md5(user .. ":Zelvane:" .. password)
local ha2 = md5("GET:" .. path)
local nonce, count = nil, 0

function init(args)
  -- The known answer for "abc", so that a wrong digest never floods the
  -- server with failed logins.
  assert(md5("abc") == "900150983cd24fb0d6963f7d28e17f72", "md5 is wrong")
end

function request()
  if not nonce then
    return wrk.format("GET", path)
  end
  count = count + 1
  local nc = string.format("%08x", count)
  local answer = md5(ha1 .. ":" .. nonce .. ":" .. nc .. ":0a4f113b:auth:" .. ha2)
  return wrk.format("GET", path, {
    Authorization = 'Digest username="' .. user .. '", realm="Zelvane", nonce="' .. nonce .. '", uri="' .. path ..
      '", qop=auth, nc=' .. nc .. ', cnonce="0a4f113b", response="' .. answer .. '"',
  })
end

function response(status, headers, body)
  if status == 401 then
    local challenge = headers["WWW-Authenticate"] or ""
    local fresh = challenge:match('nonce="(%x+)"')
    if fresh then
      nonce, count = fresh, 0
    end
  end
end
