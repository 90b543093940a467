-- The level chooser of the one theme (gui_level_chooser.lua): narrow theme pictures, a wide preview.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_level_chooser.lua"))

function FillWindow(wnd)
	gui_level_chooser.fill(wnd, 96, 180, 520)
end
