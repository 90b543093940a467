-- The options: sound and music volume, the display mode and windowed state, gamma (the slider
-- holds 4 - gamma) and the mouse speed; "btBack" returns to where the screen was opened from.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local panel, title, label, button = P.panel, P.title, P.label, P.button
local slider, checkbox, rows, inset = P.slider, P.checkbox, P.rows, P.inset

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 110, 60, 580, 480)
	title(wnd, "Options", 490)
	local sliders = {
		{"slSound", "Sound", 0, 1}, {"slMusic", "Music", 0, 1}, {"slGamma", "Brightness", 2, 3.5},
		{"slMouseSpeed", "Mouse speed", 0.05, 1},
	}
	for i, s in ipairs(sliders) do
		local y = 460 - i * 40
		label(wnd, "cap" .. s[1], s[2], 150, y, 160)
		slider(wnd, s[1], 330, y + 8, s[3], s[4])
	end
	label(wnd, "capResolution", "Resolution", 150, 250, 160)
	inset(wnd, "resolutionFrame", 322, 142, 216, 126)
	rows(cListSysCtrl(wnd, "lstResolution"), 330, 150, 200, 110)
	checkbox(wnd, "cbWindowed", "Windowed", 150, 210)
	button(wnd, "btBack", "Back", 335, 80)
end
