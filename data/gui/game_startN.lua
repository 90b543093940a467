-- The level chooser of several themes (gui_level_chooser.lua): larger theme pictures beside the
-- preview.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_level_chooser.lua"))

function FillWindow(wnd)
	gui_level_chooser.fill(wnd, 128, 224, 476)
end
