-- Run by ardour7-lua (see run-ardour-smoke.sh): a headless session on the Dummy backend, whose
-- inputs play a sine tone, one stereo track that monitors that input through the plug-in under
-- test, and the track's meter read after two seconds of playing.
-- Arguments (global `arg`): session folder, plug-in name.

local session_folder = arg[1]
local plugin_name = arg[2]

local function fail (message)
  print ("SMOKE FAILED: " .. message)
  -- A failed script must still leave the process; the driver reads this line.
  close_session ()
  os.exit (1)
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then fail ("Ardour has no Dummy backend") end
backend:set_device_name ("Sine Wave")
backend:set_sample_rate (48000)
backend:set_buffer_size (256)
if AudioEngine:start (false) ~= 0 then fail ("the audio engine did not start") end

if not create_session (session_folder, "smoke", 48000) then fail ("cannot create a session in " .. session_folder) end

local listed = false
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
  if p.type == ARDOUR.PluginType.VST3 and p.name == plugin_name then listed = true end
end
if not listed then fail ("Ardour does not list the VST3 plug-in " .. plugin_name) end

local tracks = Session:new_audio_track (2, 2, nil, 1, "Tone", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
if tracks:empty () then fail ("cannot add a track") end
local track = tracks:front ()

local plugin = ARDOUR.LuaAPI.new_plugin (Session, plugin_name, ARDOUR.PluginType.VST3, "")
if plugin:isnil () then fail ("Ardour cannot instantiate " .. plugin_name) end
if track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then fail ("cannot insert the plug-in on the track") end
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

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
