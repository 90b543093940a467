-- The loading screen: the picture over the whole screen, the progress bar in its trough and, under
-- them, the file being loaded. The loading widget finds "progress" and "label" by name.

function FillWindow(wnd)
	local background = cImageCtrl(wnd, "background")
	background:SetTexture("gui_loading")
	background:SetPos(0, 0, 0)
	background:SetSize(800, 600, 0)

	-- The trough: the dark bar of the GUI sheet, its 5-pixel rounded border kept.
	local trough = cFrameCtrl(wnd, "trough")
	trough:SetTexture("gui_system")
	trough:SetPos(140, 110, 0)
	trough:SetSize(520, 40, 0)
	trough:SetUVPos(160 / 256, 1 - 32 / 256, 0)
	trough:SetUVSize(64 / 256, 16 / 256, 0)
	trough:SetSize(10, 10, cCtrl.e_frmBorder)
	trough:SetUVSize(5 / 256, 5 / 256, cCtrl.e_frmBorder)

	local progress = cProgressBarSysCtrl(wnd, "progress")
	progress:SetTexture("gui_loading_progress")
	progress:SetPos(150, 118, 0)
	progress:SetSize(500, 24, 0)
	progress:SetValue(0)

	local label = cLabelSysCtrl(wnd, "label")
	label:SetTexture("font_system")
	label:SetFontPrt("font_system")
	label:SetSizePrt(8, 12, 0)
	label:SetAlign(cAlign.Center + cAlign.Middle)
	label:SetColor(0.75, 0.85, 1.0)
	label:SetPos(0, 70, 0)
	label:SetSize(800, 24, 0)
	label:SetText("")
end
