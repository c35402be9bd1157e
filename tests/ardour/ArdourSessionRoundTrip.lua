-- Run by ardour7-lua (see run-ardour-session.sh) twice, each time in a process of its own, as a
-- user saves a session and reopens it.
-- Arguments (global `arg`): mode, session folder, plug-in name, values file.
--   save:   a session with one track and the plug-in, a program chosen (its third, or its second,
--           where the plug-in has programs), one parameter set right after it, a second of
--           playing; the set value must still be there. Every value the host shows is written to
--           the values file, and the session is saved.
--   reopen: the session opened, a second of playing; every value must be the saved one, in the
--           host's view of the plug-in and in what the host stores for it in the session file as
--           saved and as saved again now.

dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "./") .. "ArdourCommon.lua")

local mode, session_folder, plugin_name, values_file = arg[1], arg[2], arg[3], arg[4]
local session_name = "session"
local set_value = 0.3141
local tolerance = 1.0e-6

local function value_of (insert, index)
  return ARDOUR.LuaAPI.get_plugin_insert_param (insert, index, false)
end

local function parameter_name (insert, index)
  return insert:plugin (0):parameter_label (index)
end

-- A continuous parameter, not the bypass, well away from set_value: the first there is.
local function parameter_to_change (insert)
  local plugin = insert:plugin (0)
  for index = 0, plugin:parameter_count () - 1 do
    local descriptor = ARDOUR.ParameterDescriptor ()
    if plugin:parameter_is_input (index) and plugin:parameter_is_control (index)
        and plugin:get_parameter_descriptor (index, descriptor) == 0
        and descriptor.lower == 0 and descriptor.upper == 1 and not descriptor.toggled
        and parameter_name (insert, index) ~= "Bypass"
        and math.abs (value_of (insert, index) - set_value) > 0.05 then
      return index
    end
  end
  fail ("the plug-in has no continuous parameter to change")
end

-- The values the host stored for the plug-in's parameters in a session file, by parameter index.
local function stored_values (file_name)
  local file = io.open (file_name, "r")
  if not file then fail ("no session file " .. file_name) end
  local text = file:read ("a")
  file:close ()
  local first = text:find ('<Processor [^>]*name="' .. plugin_name .. '"[^>]*type="vst3"')
  if not first then fail ("no " .. plugin_name .. " in " .. file_name) end
  local block = text:sub (first, text:find ("</Processor>", first, true))
  local values = {}
  for value, index in block:gmatch ('<Controllable name="[^"]*" id="%d+" flags="[^"]*" value="([^"]+)" parameter="(%d+)"') do
    values[tonumber (index)] = tonumber (value)
  end
  return values
end

start_dummy_engine ()

if mode == "save" then
  if not create_session (session_folder, session_name, 48000) then fail ("cannot create a session in " .. session_folder) end
  local _, processor = add_track_with_plugin ("Session", plugin_name)
  local insert = processor:to_insert ()
  local plugin = insert:plugin (0)
  ARDOUR.LuaAPI.usleep (300000)

  for _, program in ipairs ({ 2, 1 }) do
    local preset = plugin:preset_by_uri (string.format ("VST3-P:%s:%04d", plugin:unique_id (), program))
    if preset and preset.valid then
      if not plugin:load_preset (preset) then fail ("cannot choose the program " .. preset.label) end
      print ("program " .. preset.label)
      break
    end
  end

  -- Right after the program, before the plug-in has processed another block.
  local changed = parameter_to_change (insert)
  if not ARDOUR.LuaAPI.set_plugin_insert_param (insert, changed, set_value) then fail ("cannot set a parameter") end
  ARDOUR.LuaAPI.usleep (1000000)

  local now = value_of (insert, changed)
  print (string.format ("set %s to %.4f, a second later %.4f", parameter_name (insert, changed), set_value, now))
  if math.abs (now - set_value) > tolerance then
    fail (string.format ("%s set to %.4f right after the program reads %.4f a second later", parameter_name (insert, changed), set_value, now))
  end

  local values = io.open (values_file, "w")
  for index = 0, plugin:parameter_count () - 1 do
    values:write (string.format ("%d %.9g\n", index, value_of (insert, index)))
  end
  values:close ()

  Session:save_state ("", false, false, false, false, false)
  close_session ()
  print ("SESSION SAVED")
elseif mode == "reopen" then
  if not load_session (session_folder, session_name) then fail ("cannot open the session in " .. session_folder) end
  local insert = nil
  for route in Session:get_routes ():iter () do
    local processor = route:nth_plugin (0)
    if not processor:isnil () then insert = processor:to_insert () end
  end
  if not insert then fail ("the reopened session has no plug-in") end
  ARDOUR.LuaAPI.usleep (1000000)
  Session:save_state ("reopened", false, false, false, false, false)

  local saved = {}
  for line in io.lines (values_file) do
    local index, value = line:match ("^(%d+) (%S+)$")
    saved[tonumber (index)] = tonumber (value)
  end

  local differences = 0
  local function check (where, index, value)
    if value == nil or math.abs (value - saved[index]) > tolerance then
      differences = differences + 1
      if differences <= 8 then
        print (string.format ("%s: %s is %s, saved %.4f", where, parameter_name (insert, index), tostring (value), saved[index]))
      end
    end
  end

  local in_saved_file = stored_values (session_folder .. "/" .. session_name .. ".ardour")
  local in_reopened_file = stored_values (session_folder .. "/reopened.ardour")
  for index, _ in pairs (saved) do
    check ("reopened", index, value_of (insert, index))
    check ("session file as saved", index, in_saved_file[index])
    check ("session file saved again", index, in_reopened_file[index])
  end

  close_session ()
  if differences > 0 then fail (differences .. " values differ from the saved ones") end
  print ("SESSION REOPENED AS SAVED")
else
  fail ("unknown mode " .. tostring (mode))
end
