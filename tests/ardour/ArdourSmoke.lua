-- Run by ardour7-lua (see run-ardour-smoke.sh): a headless session on the Dummy backend, whose
-- inputs play a sine tone, one stereo track that monitors that input through the plug-in under
-- test, and the track's meter read after two seconds of playing.
-- Arguments (global `arg`): session folder, plug-in name.

dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "./") .. "ArdourCommon.lua")

local session_folder = arg[1]
local plugin_name = arg[2]

start_dummy_engine ()
if not create_session (session_folder, "smoke", 48000) then fail ("cannot create a session in " .. session_folder) end

local track, plugin = add_track_with_plugin ("Tone", plugin_name)

ARDOUR.LuaAPI.usleep (2000000)

if not plugin:active () then fail ("the plug-in is not active on the track") end

local meter = track:peak_meter ()
for channel = 0, 1 do
  local level = meter:meter_level (channel, ARDOUR.MeterType.MeterPeak)
  print (string.format ("channel %d peak %.2f dBFS", channel + 1, level))
  -- The tone is well above the noise floor and below full scale; silence reads -inf.
  if not (level > -40 and level < 6) then
    fail (string.format ("track meter on channel %d reads %s dBFS", channel + 1, tostring (level)))
  end
end

close_session ()
print ("SMOKE PASSED")
