-- What the Ardour test scripts share (loaded with dofile): failing in a way their drivers read, the
-- Dummy backend's engine, and the plug-in under test on a track.

-- Prints the failure the driver looks for and leaves the process.
function fail (message)
  print ("FAILED: " .. message)
  close_session ()
  os.exit (1)
end

-- The Dummy backend at 48 kHz, 256-sample blocks; its inputs play a sine tone.
function start_dummy_engine ()
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  if not backend then fail ("Ardour has no Dummy backend") end
  backend:set_device_name ("Sine Wave")
  backend:set_sample_rate (48000)
  backend:set_buffer_size (256)
  if AudioEngine:start (false) ~= 0 then fail ("the audio engine did not start") end
end

-- A new stereo track named `name` with the VST3 plug-in `plugin_name` first in its chain, the
-- track monitoring its input so that the plug-in processes the tone; returns track and plug-in
-- insert. The session must exist.
function add_track_with_plugin (name, plugin_name)
  local listed = false
  for p in ARDOUR.LuaAPI.list_plugins ():iter () do
    if p.type == ARDOUR.PluginType.VST3 and p.name == plugin_name then listed = true end
  end
  if not listed then fail ("Ardour does not list the VST3 plug-in " .. plugin_name) end

  local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  if tracks:empty () then fail ("cannot add a track") end
  local track = tracks:front ()

  local plugin = ARDOUR.LuaAPI.new_plugin (Session, plugin_name, ARDOUR.PluginType.VST3, "")
  if plugin:isnil () then fail ("Ardour cannot instantiate " .. plugin_name) end
  if track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then fail ("cannot insert the plug-in on the track") end
  track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  return track, plugin
end
